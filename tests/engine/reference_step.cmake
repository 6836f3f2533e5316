# SPDX-License-Identifier: GPL-3.0-or-later
# Today's plain generation step, the model the fast one is tested and measured
# against: included by the tests and by the benchmarks, whichever are built.
include_guard(GLOBAL)
add_library(reference_step STATIC ${CMAKE_CURRENT_LIST_DIR}/reference_step.cpp)
target_include_directories(reference_step PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(reference_step PUBLIC engine)
