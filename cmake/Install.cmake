# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: the programs, their manual pages and, with the window, the
# desktop entry, icons, board file type and AppStream metainfo.

if(TARGET zoltemia)
  install(TARGETS zoltemia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ZOLTEMIA_DATA_DIR}/zoltemia.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET zoltemia-cli)
  install(TARGETS zoltemia-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ZOLTEMIA_DATA_DIR}/zoltemia-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET zoltemia)
  install(FILES data/${ZOLTEMIA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZOLTEMIA_DATA_DIR}/${ZOLTEMIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/${ZOLTEMIA_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME ${ZOLTEMIA_APP_ID}.xml)
  foreach(size IN LISTS ZOLTEMIA_ICON_SIZES)
    install(FILES ${ZOLTEMIA_DATA_DIR}/icons/${size}x${size}/${ZOLTEMIA_APP_ID}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# The Python module and its type stub, where Debian's python3 finds modules
# that packages install.
if(TARGET zoltemia_python)
  set(ZOLTEMIA_PYTHON_DIR lib/python3/dist-packages CACHE STRING "Where the Python module is installed")
  install(TARGETS zoltemia_python LIBRARY DESTINATION ${ZOLTEMIA_PYTHON_DIR})
  install(FILES src/python/zoltemia.pyi DESTINATION ${ZOLTEMIA_PYTHON_DIR})
  # The census on a Dask cluster, a script over the module.
  install(PROGRAMS src/python/zoltemia_census.py DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zoltemia-census)
  install(FILES ${ZOLTEMIA_DATA_DIR}/zoltemia-census.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Debian's names: a native package keeps its changelog as changelog.gz.
install(FILES data/copyright ${ZOLTEMIA_DATA_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
