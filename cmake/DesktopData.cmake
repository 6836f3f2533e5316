# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what the desktop files need beyond data/ as written: the icons drawn by
# the program's own icon code, the manual pages and the compressed changelog.
# Everything lands in ${ZOLTEMIA_DATA_DIR} for cmake/Install.cmake.

set(ZOLTEMIA_DATA_DIR ${PROJECT_BINARY_DIR}/data)
set(ZOLTEMIA_APP_ID org.zoltemia.Zoltemia)
set(ZOLTEMIA_ICON_SIZES 16 32 48 128 256)
file(MAKE_DIRECTORY ${ZOLTEMIA_DATA_DIR})

# The latest changelog entry names the version, the maintainer and the release
# date; the package, the metainfo and the manual pages take them from there.
file(READ ${PROJECT_SOURCE_DIR}/data/changelog changelog)
if(NOT changelog MATCHES "^zoltemia \\(([^)]+)\\)")
  message(FATAL_ERROR "data/changelog does not begin with a 'zoltemia (VERSION)' entry")
endif()
set(ZOLTEMIA_CHANGELOG_VERSION ${CMAKE_MATCH_1})
if(NOT ZOLTEMIA_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog's latest entry is ${ZOLTEMIA_CHANGELOG_VERSION}, the project is "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at the top of data/changelog")
endif()
if(NOT changelog MATCHES "\n -- ([^\n<]*[^ \n<]) <([^>\n]+)>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "data/changelog: the latest entry has no ' -- NAME <ADDRESS>  DATE' line")
endif()
set(ZOLTEMIA_MAINTAINER "${CMAKE_MATCH_1} <${CMAKE_MATCH_2}>")
set(day ${CMAKE_MATCH_3})
set(year ${CMAKE_MATCH_5})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_4} month)
if(month EQUAL -1)
  message(FATAL_ERROR "data/changelog: the latest entry's date has no month")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(ZOLTEMIA_RELEASE_DATE ${year}-${month}-${day})
unset(changelog)

# Gzip at the highest level and without a time stamp, as Debian wants manual
# pages and changelogs.
function(zoltemia_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target}.tmp
    COMMAND gzip -9nf ${target}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${target}.tmp.gz ${target}
    DEPENDS ${source} VERBATIM)
endfunction()

set(data_outputs)

zoltemia_gzip(${PROJECT_SOURCE_DIR}/data/changelog ${ZOLTEMIA_DATA_DIR}/changelog.gz)
list(APPEND data_outputs ${ZOLTEMIA_DATA_DIR}/changelog.gz)

configure_file(${PROJECT_SOURCE_DIR}/data/zoltemia.1 ${ZOLTEMIA_DATA_DIR}/zoltemia.1 @ONLY)
zoltemia_gzip(${ZOLTEMIA_DATA_DIR}/zoltemia.1 ${ZOLTEMIA_DATA_DIR}/zoltemia.1.gz)
list(APPEND data_outputs ${ZOLTEMIA_DATA_DIR}/zoltemia.1.gz)

# The command-line tool's page comes from its own --help and --version.
set(ZOLTEMIA_CLI_BINARY "")
if(TARGET zoltemia-cli)
  set(ZOLTEMIA_CLI_BINARY "<binary>zoltemia-cli</binary>")
  find_program(HELP2MAN help2man REQUIRED)
  # Dated by the release, not by the day of the build; read and written as
  # UTF-8 (help2man takes its own arguments as Latin-1, so the name is in the
  # included file).
  execute_process(COMMAND date -u -d ${ZOLTEMIA_RELEASE_DATE} +%s
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  add_custom_command(OUTPUT ${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch} QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
      ${HELP2MAN} --no-info --no-discard-stderr --section=1 --locale=C.UTF-8
        --include=${PROJECT_SOURCE_DIR}/data/zoltemia-cli.h2m
        --output=${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1 $<TARGET_FILE:zoltemia-cli>
    DEPENDS zoltemia-cli ${PROJECT_SOURCE_DIR}/data/zoltemia-cli.h2m VERBATIM)
  zoltemia_gzip(${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1 ${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1.gz)
  list(APPEND data_outputs ${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1.gz)
endif()

# zoltemia-census's page likewise, run from the source with the module just built.
if(TARGET zoltemia_python)
  add_custom_command(OUTPUT ${ZOLTEMIA_DATA_DIR}/zoltemia-census.1
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch} LC_ALL=C.UTF-8
      PYTHONPATH=$<TARGET_FILE_DIR:zoltemia_python>
      ${HELP2MAN} --no-info --no-discard-stderr --section=1 --locale=C.UTF-8
        --include=${PROJECT_SOURCE_DIR}/data/zoltemia-census.h2m
        --output=${ZOLTEMIA_DATA_DIR}/zoltemia-census.1 ${PROJECT_SOURCE_DIR}/src/python/zoltemia_census.py
    DEPENDS zoltemia_python ${PROJECT_SOURCE_DIR}/src/python/zoltemia_census.py
      ${PROJECT_SOURCE_DIR}/data/zoltemia-census.h2m VERBATIM)
  zoltemia_gzip(${ZOLTEMIA_DATA_DIR}/zoltemia-census.1 ${ZOLTEMIA_DATA_DIR}/zoltemia-census.1.gz)
  list(APPEND data_outputs ${ZOLTEMIA_DATA_DIR}/zoltemia-census.1.gz)
endif()

configure_file(${PROJECT_SOURCE_DIR}/data/${ZOLTEMIA_APP_ID}.metainfo.xml
  ${ZOLTEMIA_DATA_DIR}/${ZOLTEMIA_APP_ID}.metainfo.xml @ONLY)

# The icon in every size, drawn by the same code as the window's icon.
if(ZOLTEMIA_GUI)
  add_executable(write_icon data/write_icon.cpp)
  target_link_libraries(write_icon PRIVATE icon)
  foreach(size IN LISTS ZOLTEMIA_ICON_SIZES)
    set(png ${ZOLTEMIA_DATA_DIR}/icons/${size}x${size}/${ZOLTEMIA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOLTEMIA_DATA_DIR}/icons/${size}x${size}
      COMMAND write_icon ${size} ${png}
      DEPENDS write_icon VERBATIM)
    list(APPEND data_outputs ${png})
  endforeach()
endif()

add_custom_target(desktop_data ALL DEPENDS ${data_outputs})
