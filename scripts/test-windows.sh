#!/usr/bin/env bash
# Builds Lullbrook for Windows into build-windows/ with mingw-w64, and tests
# it under wine: every portable test binary once, whole, those that need a
# display (the toolkit's, on real windows) on a private X server with a
# window manager, and the render tool
# against the Linux build's (its folder given as $1, build/ unless told) for
# every sound, to a file, to standard output and to a file of a non-ASCII
# name. wine runs in a private prefix under build-windows/, with a wineserver
# this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}
bash scripts/install-deps.sh windows
# The toolkit named, so that a folder configured before with `none` builds
# the Win32 one and its tests too.
bash scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
  -DLULLBROOK_TOOLKIT=win32

export WINEPREFIX=$PWD/build-windows/wine-prefix
export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
# No debugging chatter, no offer to install Mono or Gecko, no display, and
# none of wine's sound drivers: the mixer's tests render through OpenAL
# Soft's loopback device, whatever sound the machine has.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv="
export WINEARCH=win64
# wine reads a command line's bytes in the locale's character set: UTF-8, so
# that a non-ASCII name reaches the program (whose manifest then hands it over
# as UTF-8) whatever locale the machine runs in.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# The server stays up between the runs below (-p) and is this script's child
# (-f), stopped by its own prefix's -k and waited for. It starts in the
# prefix's folder, which wineboot then fills. It is started afresh for the
# tests on the display, so that wine's desktop is made on that display.
mkdir -p "$WINEPREFIX"
wineserver_pid=""
start_wineserver() {
  "$WINESERVER" -f -p &
  wineserver_pid=$!
  "$WINELOADER" wineboot --init >/dev/null 2>&1
}
stop_wineserver() {
  if [[ -n $wineserver_pid ]]; then
    "$WINESERVER" -k 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
    wineserver_pid=""
  fi
}
source tests/support/display.sh
stop_everything() {
  stop_wineserver
  StopWindowManager
  StopDisplay
}
trap stop_everything EXIT
start_wineserver

failures=()

run_tests() {  # LIST
  local binary name
  while read -r binary; do
    [[ -n $binary ]] || continue
    name=$(basename "$binary")
    if "$WINELOADER" "$binary" --gtest_brief=1 >"build-windows/$name.log" 2>&1; then
      echo "  $name: $(grep -E '^\[  PASSED  \]' "build-windows/$name.log")"
    else
      cat "build-windows/$name.log"
      failures+=("$name")
    fi
  done <"$1"
}

echo "test-windows: the portable tests under wine"
run_tests build-windows/test-binaries.txt

echo "test-windows: lullbrook-render.exe against $linux_build/tools/lullbrook-render"
renders=build-windows/renders
rm -rf "$renders"
mkdir -p "$renders"
linux_render=$linux_build/tools/lullbrook-render
windows_render=build-windows/bin/lullbrook-render.exe
same_as_linux() {  # SOUND FILE...
  local sound=$1 file
  shift
  for file in "$@"; do
    if ! cmp -s "$renders/linux.wav" "$file"; then
      echo "  differs from Linux's: $sound as $file"
      failures+=("render $sound")
    fi
  done
}
while read -r sound; do
  "$linux_render" --seed=1 -o "$renders/linux.wav" "$sound"
  "$WINELOADER" "$windows_render" --seed=1 -o "$renders/windows.wav" "$sound"
  "$WINELOADER" "$windows_render" --seed=1 "$sound" >"$renders/stdout.wav"
  same_as_linux "$sound" "$renders/windows.wav" "$renders/stdout.wav"
  echo "  $sound: $(sha256sum <"$renders/linux.wav" | cut -c1-16)..."
done < <("$linux_render" --list)
# A name beyond ASCII, given relative to the folder the tool runs in, over a
# file already there.
(cd "$renders" && "$WINELOADER" "$OLDPWD/$windows_render" --seed=1 -o "tön € ♪.wav" "Alarm Beep" &&
  "$WINELOADER" "$OLDPWD/$windows_render" --seed=1 -o "tön € ♪.wav" "Alarm Beep")
"$linux_render" -o "$renders/linux.wav" "Alarm Beep"
same_as_linux "Alarm Beep" "$renders/tön € ♪.wav"
# The null device is no terminal, which the C runtime's isatty says it is.
if ! "$WINELOADER" "$windows_render" "Alarm Beep" >/dev/null; then
  failures+=("render to the null device")
fi
# A read-only file and a folder are refused, and stay as they were.
printf 'kept' >"$renders/read-only.wav"
chmod a-w "$renders/read-only.wav"
for refused in "$renders/read-only.wav" "$renders"; do
  if "$WINELOADER" "$windows_render" -o "$refused" "Alarm Beep" 2>"$renders/refusal.txt" ||
    ! grep -q "cannot write" "$renders/refusal.txt"; then
    echo "  not refused: $refused"
    failures+=("refusal of $refused")
  fi
done
if [[ $(cat "$renders/read-only.wav") != kept ]]; then
  failures+=("read-only file changed")
fi
if compgen -G "$renders/.lullbrook-render-*" >/dev/null; then
  failures+=("a temporary file left behind")
fi

echo "test-windows: the tests on real windows, under wine on a private X server"
stop_wineserver
StartDisplay
StartWindowManager
start_wineserver
run_tests build-windows/display-test-binaries.txt
stop_everything

if ((${#failures[@]} > 0)); then
  echo "test-windows: failed: ${failures[*]}" >&2
  exit 1
fi
echo "test-windows: all passed"
