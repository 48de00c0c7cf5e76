#!/usr/bin/env bash
# Builds Lullbrook for Windows into build-windows/ with mingw-w64, and tests
# it under wine: every portable test binary once, whole, those that need a
# display (the toolkit's, on real windows) on a private X server with a
# window manager, and the render tool
# against the Linux build's (its folder given as $1, build/ unless told) for
# every sound, to a file, to standard output and to a file of a non-ASCII
# name; then the sound delivered through WASAPI, with wine's PulseAudio
# driver reaching a private server whose sink is recorded. wine runs in a
# private prefix under build-windows/, with a wineserver this script starts
# and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}
bash scripts/install-deps.sh windows
# The toolkit named, so that a folder configured before with `none` builds
# the Win32 one and its tests too.
bash scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" \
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

echo "test-windows: the zip, unpacked into a fresh folder"
rm -f build-windows/lullbrook-*-windows-x64.zip
(cd build-windows && cpack >/dev/null)
# The zip holds one folder with exactly the programs, the DLL they play
# through and their notes; README.txt has CR LF line ends; the programs carry
# no debugging symbols, and every DLL they import is beside them or one of
# the system's (wine's stand in for Windows' own); and the render tool runs
# from there.
package_checks() {
  local zip folder unpacked=build-windows/unpacked listed expected program dll
  zip=$(echo build-windows/lullbrook-*-windows-x64.zip)
  folder=$(basename "$zip" .zip)
  rm -rf "$unpacked"
  mkdir "$unpacked"
  unzip -q "$zip" -d "$unpacked" || return 1
  listed=$(cd "$unpacked" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
  expected=$(printf '%s\n' "$folder" "$folder/"{Apache-2.0.txt,OpenAL-Soft-COPYING.txt,OpenAL32.dll} \
    "$folder/"{README.txt,copyright.txt,lullbrook-render.exe,lullbrook.exe} | LC_ALL=C sort)
  if [[ $listed != "$expected" ]]; then
    echo "  $zip holds, against what it should:"
    diff <(echo "$expected") <(echo "$listed") | sed 's/^/  /'
    return 1
  fi
  unpacked+=/$folder
  if [[ ! -s $unpacked/README.txt ]] || grep -qv $'\r$' "$unpacked/README.txt"; then
    echo "  README.txt has a line without CR LF"
    return 1
  fi
  for program in "$unpacked"/*.exe "$unpacked"/*.dll; do
    if x86_64-w64-mingw32-objdump -h "$program" | grep -q '\.debug_'; then
      echo "  $(basename "$program") carries debugging symbols"
      return 1
    fi
    while read -r dll; do
      if [[ ! -e $unpacked/$dll && ! -e $WINEPREFIX/drive_c/windows/system32/${dll,,} ]]; then
        echo "  $(basename "$program") needs $dll, which is neither beside it nor the system's"
        return 1
      fi
    done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
  done
  if [[ $("$WINELOADER" "$unpacked/lullbrook-render.exe" --version | tr -d '\r') != \
    "$("$linux_render" --version)" ]]; then
    echo "  lullbrook-render.exe --version from the unpacked folder did not say what Linux's says"
    return 1
  fi
  echo "  $(basename "$zip"): $(wc -l <<<"$listed") entries, as they should be"
}
if ! package_checks; then
  failures+=("the zip")
fi

echo "test-windows: the installer, run silently in the wine prefix"
# Installed into Program Files, it leaves the zip's files there with its
# uninstaller and a Start menu entry, and the render tool runs from there;
# uninstalled silently, the folder and the entry are gone, and so is the Run
# value an alarm would have left.
start_menu_entry() {
  find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" \
    -path '*/Start Menu/Programs/*' -name 'Lullbrook Compact.lnk'
}
installer_checks() {
  local installer installed=$WINEPREFIX/drive_c/Program\ Files/Lullbrook listed expected
  local run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
  installer=$(echo build-windows/lullbrook-*-windows-x64.exe)
  # Whatever an earlier run left in the prefix is forgotten first.
  rm -rf "$installed"
  "$WINELOADER" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lullbrook' /f \
    >/dev/null 2>&1 || true
  if ! "$WINELOADER" "$installer" /S; then
    echo "  $(basename "$installer") /S failed"
    return 1
  fi
  listed=$(cd "$installed" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
  expected=$(printf '%s\n' Apache-2.0.txt OpenAL-Soft-COPYING.txt OpenAL32.dll README.txt \
    Uninstall.exe copyright.txt lullbrook-render.exe lullbrook.exe | LC_ALL=C sort)
  if [[ $listed != "$expected" ]]; then
    echo "  the installed folder holds, against what it should:"
    diff <(echo "$expected") <(echo "$listed") | sed 's/^/  /'
    return 1
  fi
  if [[ $("$WINELOADER" "$installed/lullbrook-render.exe" --version | tr -d '\r') != \
    "$("$linux_render" --version)" ]]; then
    echo "  the installed lullbrook-render.exe --version did not say what Linux's says"
    return 1
  fi
  if [[ -z $(start_menu_entry) ]]; then
    echo "  no Start menu entry"
    return 1
  fi
  if ! "$WINELOADER" reg add "$run_key" /v Lullbrook /d '"C:\x" --background' /f >/dev/null 2>&1 ||
    ! "$WINELOADER" reg query "$run_key" /v Lullbrook >/dev/null 2>&1; then
    echo "  the Run value could not be set for the uninstaller to take out"
    return 1
  fi
  # The uninstaller hands over to a copy of itself and ends at once: the
  # folder and the entry are waited for to go, for a minute at most.
  if ! "$WINELOADER" "$installed/Uninstall.exe" /S; then
    echo "  Uninstall.exe /S failed"
    return 1
  fi
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    [[ ! -e $installed && -z $(start_menu_entry) ]] && break
    sleep 0.1
  done
  if [[ -e $installed ]]; then
    echo "  the uninstaller left: $(find "$installed" -mindepth 1 -printf '%P ')"
    return 1
  fi
  if "$WINELOADER" reg query "$run_key" /v Lullbrook >/dev/null 2>&1; then
    echo "  the uninstaller left the Run value"
    return 1
  fi
  if [[ -n $(start_menu_entry) ]]; then
    echo "  the uninstaller left the Start menu entry"
    return 1
  fi
  echo "  $(basename "$installer"): installed, ran, uninstalled"
}
if ! installer_checks; then
  failures+=("the installer")
fi

echo "test-windows: the 440 Hz tone through WASAPI to a private PulseAudio server"
# Waits up to a minute, while process PID runs, for its log to hold a line
# that starts with WORD (the C runtime ends its lines with CR LF).
await_line() {  # LOG WORD PID
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    grep -q "^$2" "$1" && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Waits up to five seconds for some stream on the server to flow (FLOWING
# "no") or for none to (FLOWING "yes").
await_corked() {  # FLOWING
  local tries inputs
  for ((tries = 0; tries < 50; tries++)); do
    if inputs=$(pactl list sink-inputs 2>/dev/null); then
      if [[ $1 == no ]] && grep -q "Corked: no" <<<"$inputs"; then return 0; fi
      if [[ $1 == yes ]] && ! grep -q "Corked: no" <<<"$inputs"; then return 0; fi
    fi
    sleep 0.1
  done
  return 1
}
# Records the sink until it holds 2.5 s more, and looks for the tone there,
# at its frequency and peak, whatever dropouts wine's path leaves on a busy
# machine; exits as find_tone does.
find_tone_recorded() {  # RECORDING
  local tries enough
  StartSinkRecording "$1" || return 1
  enough=$(($(RecordedFrames "$1") + 110250))
  for ((tries = 0; tries < 600; tries++)); do
    (($(RecordedFrames "$1") >= enough)) && break
    sleep 0.1
  done
  StopSinkRecording
  "$linux_build/tests/audio/find_tone" "$1" 440 28000 --gaps-allowed | sed 's/^/  /'
  return "${PIPESTATUS[0]}"
}
# Looks for the tone once tone_through_wasapi's program says WORD and a
# stream flows: adds find_tone's exit to the caller's `heard`, or sets its
# `code` to 1.
heard_after() {  # WORD RECORDING
  if await_line "$log" "$1" "$pid" && await_corked no; then
    find_tone_recorded "$2"
    heard+=($?)
  else
    echo "  $name: no stream flowed once it said \"$1\""
    code=1
  fi
}
# Runs PROGRAM under wine with wine's PulseAudio driver (and no other, so
# that nothing falls back on the machine's ALSA): the tone must be heard on
# the sounds' stream, flowing; heard again once the server, lost, is started
# again; heard on the alarm's stream; and once the program is idle, its
# streams must be stopped (corked by wine). Exits 3 when a recording failed
# with a dropout and nothing else failed.
tone_through_wasapi() {  # PROGRAM
  local name log control control_fd pid found code=0 heard=()
  name=$(basename "$1" .exe)
  log=build-windows/$name.log control=$SOUND_SERVER_DIR/$name.control
  mkfifo "$control"
  WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,wineoss.drv=" "$WINELOADER" "$1" \
    <"$control" >"$log" 2>&1 &
  pid=$!
  # Each line written to the program moves it on; the end of its input ends it.
  exec {control_fd}>"$control"
  heard_after sounding "$SOUND_SERVER_DIR/sounds.raw"
  echo "  the server lost and started again:"
  KillSoundServer
  RestartSoundServer || code=1
  heard_after sounding "$SOUND_SERVER_DIR/sounds-again.raw"
  echo "  the alarm's stream:"
  echo >&"$control_fd"
  heard_after "alarm sounding" "$SOUND_SERVER_DIR/alarm.raw"
  echo >&"$control_fd"
  if ! await_line "$log" idle "$pid" || ! await_corked yes; then
    echo "  $name: its stream still flowed once idle"
    code=1
  fi
  exec {control_fd}>&-
  wait "$pid" || code=1
  rm -f "$control"
  tr -d '\r' <"$log" | sed 's/^/  /'
  # A failure other than a dropout's counts first.
  for found in "${heard[@]}"; do
    ((found == 0 || found == 3)) || code=1
  done
  ((code == 0)) && [[ " ${heard[*]} " == *" 3 "* ]] && code=3
  return "$code"
}
sound_checks() {
  source tests/support/sound_server.sh
  trap StopSoundServer EXIT
  # A program that ended early fails the test, through the refused write
  # to its input, rather than ending this shell before it stops the server.
  trap '' PIPE
  StartSoundServer || return 1
  local program
  while read -r program; do
    WithOneRetake tone_through_wasapi "$program" || return 1
  done <build-windows/sound-checks.txt
}
if ! (sound_checks); then
  failures+=("the tone through WASAPI")
fi

echo "test-windows: the tests on real windows, under wine on a private X server"
stop_wineserver
StartDisplay
StartWindowManager
start_wineserver
run_tests build-windows/display-test-binaries.txt
echo "test-windows: lullbrook.exe end to end, on that display, heard through wine's PulseAudio driver"
if ! bash tests/e2e/windows_program_e2e.sh build-windows/bin/lullbrook.exe "$linux_build"; then
  failures+=("lullbrook.exe end to end")
fi
stop_everything

if ((${#failures[@]} > 0)); then
  echo "test-windows: failed: ${failures[*]}" >&2
  exit 1
fi
echo "test-windows: all passed"
