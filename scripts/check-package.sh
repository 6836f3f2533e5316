#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it: lintian finds no errors, it installs
# with its dependencies, and what it installs validates and runs.
#
# As root, with no zoltemia package installed beforehand, the package is
# really installed with apt-get (as a user would) and purged again at the end.
# Otherwise apt-get only simulates the installation and the checks run on the
# package's files unpacked into a scratch folder.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly APP_ID=org.zoltemia.Zoltemia
readonly ICON_SIZES=(16 32 48 128 256)

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Inside xvfb-run: starts the window, with a board file when one is given,
# quits it through "ファイル(&F)" and "終了(&X)" as a user would, and wants a
# clean exit with nothing on stderr. The board file holds every cell alive:
# then the board must show aqua cells, where an empty board shows none.
if [ "${1:-}" = --window ]; then
  program="$2"
  board="${3:-}"
  grab="${4:-}"
  err="$(mktemp)"
  "$program" ${board:+"$board"} >/dev/null 2>"$err" &
  pid=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --name '^ゾルテミア $' | head -n 1)" || true
  [ -n "$window" ] || { kill "$pid" 2>/dev/null; cat "$err" >&2; fail "$program: no window within 30 seconds"; }
  if [ -n "$board" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    shot="$(mktemp --suffix=.ppm)"
    shown=0
    for _ in $(seq 50); do
      # A 5 x 5 block well inside the board, below the menu bar: a grid line
      # crosses it at most once each way, so a live board shows aqua in it.
      "$grab" "$shot" $((X + 200)) $((Y + 250)) 5 5 >/dev/null 2>&1 || fail "screen_grab failed"
      if [ "$(tail -c 75 "$shot" | od -An -v -tx1 -w3 | grep -c '^ 00 ff ff$')" -gt 0 ]; then
        shown=1
        break
      fi
      sleep 0.2
    done
    rm -f "$shot"
    [ "$shown" -eq 1 ] || { kill "$pid" 2>/dev/null; fail "$program $board: the board's live cells are not shown"; }
  fi
  xdotool windowfocus --sync "$window"
  xdotool key --delay 200 alt+f x
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    fail "$program: still running 30 seconds after 終了(&X)"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$err" >&2; fail "$program: exit status $status"; }
  [ ! -s "$err" ] || { cat "$err" >&2; fail "$program: wrote to stderr"; }
  rm -f "$err"
  exit 0
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_runtime_dir
# The window is to start on the X server below, whatever the tests asked for.
unset QT_QPA_PLATFORM

echo "== Debian package"
bash "$ROOT/scripts/package.sh"
debs=("$ROOT"/zoltemia_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one zoltemia_*.deb, found: ${debs[*]}"
deb="${debs[0]}"

scratch="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    apt-get -o DPkg::Lock::Timeout=600 purge -y -qq zoltemia >/dev/null || echo "check-package: could not purge zoltemia" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== lintian"
status=0
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

echo "== install"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  # One package check at a time on this machine.
  exec 9>/tmp/zoltemia-package-check.lock
  flock 9
fi
already="$(dpkg-query -W -f='${Status}' zoltemia 2>/dev/null || true)"
if [ "$(id -u)" -eq 0 ] && [ "$already" != "install ok installed" ]; then
  installed=1
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; fail "apt-get install $deb failed"; }
  root=""
else
  apt-get install --simulate "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; fail "apt-get cannot install $deb"; }
  dpkg-deb -x "$deb" "$scratch/root"
  root="$scratch/root"
fi
echo "installed into ${root:-/}"

echo "== installed files"
desktop="$root/usr/share/applications/$APP_ID.desktop"
metainfo="$root/usr/share/metainfo/$APP_ID.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
# The metainfo together with the desktop entry and icons it refers to.
mkdir -p "$scratch/tree"
dpkg-deb -x "$deb" "$scratch/tree"
appstreamcli validate-tree --no-net "$scratch/tree" || fail "appstreamcli validate-tree"
for size in "${ICON_SIZES[@]}"; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [[ "$(file "$icon")" == *"PNG image data, $size x $size,"* ]] || fail "$icon: not a $size x $size PNG"
done
# Both programs, always: the package carries the command-line tool too.
for program in zoltemia zoltemia-cli; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not installed"
  [[ "$(zcat "$root/usr/share/man/man1/$program.1.gz")" == *".TH "* ]] || fail "$program.1 is missing"
done

# The board file type, as the desktop sees it: in the shared MIME database
# (rebuilt by the trigger of shared-mime-info on a real install, here by hand
# otherwise; a package it cannot parse leaves no glob), and on a real install
# associated with the desktop entry by the trigger of desktop-file-utils.
if [ -n "$root" ]; then
  mkdir -p "$scratch/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/$APP_ID.xml" "$scratch/mime/packages/"
  XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" || fail "update-mime-database failed"
  globs="$scratch/mime/globs2"
else
  globs=/usr/share/mime/globs2
  grep -q "^application/x-zoltemia-board=.*$APP_ID.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "board files are not associated with $APP_ID.desktop"
fi
grep -q ':application/x-zoltemia-board:\*\.lfd$' "$globs" || fail "*.lfd is not application/x-zoltemia-board in $globs"

echo "== Python module"
# Debian's own interpreter, from a folder with no module of that name, as root
# and as an unprivileged user; from the unpacked files when not installed.
version="$(dpkg-deb -f "$deb" Version)"
module_dir="$root/usr/lib/python3/dist-packages"
[ -f "$module_dir/zoltemia.pyi" ] || fail "the Python module's type stub is not installed"
python_check='import sys, zoltemia
board = zoltemia.Board(rule="B3/S23")
board.cells = [[1 if x == 5 and y < 3 else 0 for y in range(96)] for x in range(96)]
board.step(7)
assert (board.generation, board.population, board.cells[4:7, 1].tolist()) == (7, 3, [1, 1, 1]), board
print(zoltemia.__version__, zoltemia.__file__)
sys.exit(zoltemia.__version__ != sys.argv[1] or not zoltemia.__file__.startswith(sys.argv[2] + "/"))'
chmod 755 "$scratch"
for user in root nobody; do
  as=()
  [ "$user" = root ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  (cd / && "${as[@]}" env ${root:+PYTHONPATH="$module_dir"} /usr/bin/python3 -c "$python_check" "$version" "$module_dir") ||
    fail "the Python module does not import and run as $user"
  # The census on Dask, with the module and distributed it imports.
  (cd / && "${as[@]}" env ${root:+PYTHONPATH="$module_dir"} "$root/usr/bin/zoltemia-census" --help >"$scratch/census-help.txt") ||
    fail "zoltemia-census --help fails as $user"
  grep -q -- "--scheduler ADDRESS" "$scratch/census-help.txt" || fail "zoltemia-census --help names no --scheduler"
done

echo "== installed programs"
"$root/usr/bin/zoltemia-cli" --version || fail "zoltemia-cli --version"
# The atlas of every rule, where the window looks for it, drawn by the tool.
atlas="$root/usr/share/zoltemia/atlas.sqlite"
rules="$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM rules").fetchone()[0])' "$atlas")" ||
  fail "$atlas: not installed or not a database"
[ "$rules" -eq 19683 ] || fail "$atlas holds $rules rules, not 19683"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/zoltemia-cli" atlas "$atlas" -o "$scratch/atlas.png" || fail "zoltemia-cli atlas"
[[ "$(file "$scratch/atlas.png")" == *"PNG image data"* ]] || fail "zoltemia-cli atlas drew no PNG"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/check-package.sh" --window "$root/usr/bin/zoltemia"
echo "the installed window started and quit cleanly"
# `zoltemia FILE` opens the board file, looked at on the screen with the
# tests' screen grabber.
grab="$ROOT/build/tests/screen_grab"
if [ ! -x "$grab" ]; then
  configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$ROOT/build" --target screen_grab >/dev/null
fi
# Every cell alive, generation 0, 9216 alive, the classic rule, no previous cells.
perl -e 'print pack("l<*", (1) x 9216, 0, 9216, 2, 2, 1, 0, 2, 2, 2, 2, 2, (0) x 9216)' >"$scratch/full.lfd"
[ "$(stat -c %s "$scratch/full.lfd")" -eq 73772 ] || fail "the board file for the window is not 73772 bytes"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/check-package.sh" --window "$root/usr/bin/zoltemia" \
  "$scratch/full.lfd" "$grab"
echo "the installed window opened a board file named on its command line"
echo "== package check passed: $deb"
