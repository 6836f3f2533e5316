# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` or the `package` target. The version and
# the maintainer come from data/changelog (cmake/DesktopData.cmake).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoltemia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ゾルテミア開発チーム")
set(CPACK_PACKAGE_CONTACT "${ZOLTEMIA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "life game editor whose birth and death rule you choose")
# Debian shows the description as written: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
ゾルテミア (Zoltemia) is a desktop editor and player for a two-state,
life-like cellular automaton on a bounded board of 96 x 96 cells. For each
number of live neighbours, 0 to 8, the user chooses whether a cell is born,
keeps its state or dies.

Cells are drawn with the mouse; the board advances one generation at a time
or runs on its own, and whole boards are saved and loaded as .lfd files.
Patterns in the life community's RLE and plaintext formats come in through
the load dialog, a drop or the clipboard, and every change can be undone.
All texts of the window are Japanese.

zoltemia-cli converts, runs and paints boards and patterns without the
window: PNG pictures and animated GIFs. The Python module zoltemia steps
boards, finds their fates and reads and writes every board format, with
numpy arrays for cells.

An atlas of all 19,683 rules, a census of what soups do under each, comes
with the package; the window's rule browser shows it as a mosaic.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps those in /usr/games, and the program lives in bin.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the window's Japanese font and the toolkit's
# Japanese texts (dialog buttons), both loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# The Python module is built for one python3 (its file name says which) and
# imports numpy at run time; zoltemia-census runs on Dask distributed.
if(TARGET zoltemia_python)
  set(ZOLTEMIA_PY "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
  math(EXPR ZOLTEMIA_PY_NEXT "${Python3_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", python3 (>= ${ZOLTEMIA_PY}), python3 (<< ${Python3_VERSION_MAJOR}.${ZOLTEMIA_PY_NEXT}), python3-numpy, python3-distributed")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
