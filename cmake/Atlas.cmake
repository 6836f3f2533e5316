# SPDX-License-Identifier: GPL-3.0-or-later
# The atlas of every rule that the package carries: zoltemia-cli census of all
# 19,683 rules, made at build time into ${PROJECT_BINARY_DIR}/atlas.sqlite
# (where the window of a build tree finds it too) and installed where the
# installed window looks, share/zoltemia/atlas.sqlite. Off by default: it
# takes a minute or two; scripts/package.sh turns it on.

option(ZOLTEMIA_ATLAS "Make the atlas of every rule at build time and install it" OFF)
set(ZOLTEMIA_ATLAS_ROOT "zoltemia" CACHE STRING "The seed root of the atlas's soups")
set(ZOLTEMIA_ATLAS_SOUPS "0..7" CACHE STRING "The atlas's soups per rule, FROM..TO inclusive")
set(ZOLTEMIA_ATLAS_MAX_GENS "1000" CACHE STRING "How many generations the atlas follows a soup at most")

if(ZOLTEMIA_ATLAS AND TARGET zoltemia-cli)
  set(atlas ${PROJECT_BINARY_DIR}/atlas.sqlite)
  # Written under another name and renamed once complete: an interrupted build
  # resumes the census, and no half atlas is ever installed.
  add_custom_command(OUTPUT ${atlas}
    COMMAND zoltemia-cli census --rules all --soups ${ZOLTEMIA_ATLAS_SOUPS} --root ${ZOLTEMIA_ATLAS_ROOT}
      --max-gens ${ZOLTEMIA_ATLAS_MAX_GENS} -o ${atlas}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${atlas}.part ${atlas}
    DEPENDS zoltemia-cli
    COMMENT "Census of all 19683 rules, soups ${ZOLTEMIA_ATLAS_SOUPS} of root ${ZOLTEMIA_ATLAS_ROOT}, up to ${ZOLTEMIA_ATLAS_MAX_GENS} generations"
    VERBATIM)
  add_custom_target(atlas_database ALL DEPENDS ${atlas})
  install(FILES ${atlas} DESTINATION ${CMAKE_INSTALL_DATADIR}/zoltemia)
endif()
