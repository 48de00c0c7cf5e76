#!/usr/bin/env bash
# End to end on the Windows program, lullbrook.exe, under wine: on the X
# display and window manager that scripts/test-windows.sh runs its display
# tests on, with a PulseAudio server of its own reached through wine's
# PulseAudio driver, the mouse and keys of xdotool, and parec as the ear.
#  1. The window maps with the program's title and an inner area of 590 x 314.
#  2. Row 1's list set to "Generate 440Hz Sine Wave" and its PLAY: the tone
#     is heard at 440 Hz; STOP: no stream of the program flows.
#  3. HOUR and MINUTE typed as 07:45, the program's clock (libfaketime, read
#     from a file at every look) moved to 07:44:55, "Enable Alarm": the 350 Hz
#     beep is heard, and not before 07:45.
#  4. Ctrl+Q with the alarm set asks whether to keep it; "Quit" ends the
#     program with code 0. Started again without an alarm, its close box
#     ends it with code 0 without asking.
# Run by scripts/test-windows.sh, which sets WINEPREFIX, WINELOADER and
# DISPLAY and runs the wineserver.
# Usage: windows_program_e2e.sh LULLBROOK_EXE LINUX_BUILD
set -euo pipefail
lullbrook=$1 linux_build=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer' EXIT

find_tone=$linux_build/tests/audio/find_tone
request_close=$linux_build/tests/e2e/request_close
faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')
# The program's settings (and so its alarm) in the prefix's %APPDATA%: each
# start of this test begins without them.
settings=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Lullbrook

# The beep's and the tone's written peak.
readonly kPeak=28000

# The true time, in milliseconds, at which the program's clock was last set.
clock_set_at=0

# Sets the program's clock to read $1 (a time of day on 2024-03-01, UTC) at
# the next whole second of the true clock, and notes that second.
SetTheClock() {
  local next=$(($(date +%s) + 1))
  OffsetClock $(($(date -u -d "2024-03-01 $1" +%s) - next))
  clock_set_at=$((next * 1000))
}

HasStreams() { [[ -n $(pactl list short sink-inputs) ]]; }

# Starts the program with wine's PulseAudio driver (and no other sound
# driver), in UTC, its clock at 05:00:00, and waits for its window.
StartWindowsProgram() {
  rm -rf "$settings"
  SetTheClock 05:00:00
  StartProgram env TZ=UTC WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,wineoss.drv=" \
    LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$WINELOADER" "$lullbrook"
  window=$(WaitForWindow "Lullbrook Compact")
  # Clicks and keys go to it once the window manager has made it the active
  # window and its sound output is open, and so its start-up is over.
  xdotool windowactivate --sync "$window"
  SoundServerWaitFor HasStreams || Fail "the program opened no stream on the sound server"
  sleep 0.5
}

# Waits up to $2 s until a stream of the sound server flows ($1 "yes") or
# none does ($1 "no"): wine corks a stopped stream.
AwaitFlowing() {
  local tries inputs
  for ((tries = 0; tries < $2 * 10; tries++)); do
    if inputs=$(pactl list sink-inputs 2>/dev/null); then
      [[ $1 == yes && $inputs == *"Corked: no"* ]] && return 0
      [[ $1 == no && $inputs != *"Corked: no"* ]] && return 0
    fi
    sleep 0.1
  done
  echo "e2e: after $2 s, flowing is still not \"$1\"" >&2
  return 1
}

# Records the sink until it holds 2.5 s and looks there for a tone of $1 Hz
# at the written peak, whatever dropouts wine's path leaves on a busy
# machine; exits as find_tone does.
FindToneRecorded() {
  local recording=$SOUND_SERVER_DIR/heard.raw tries
  StartSinkRecording "$recording" || return 1
  for ((tries = 0; tries < 600; tries++)); do
    (($(RecordedFrames "$recording") >= 110250)) && break
    sleep 0.1
  done
  StopSinkRecording
  "$find_tone" "$recording" "$1" "$kPeak" --gaps-allowed | sed 's/^/  /'
  return "${PIPESTATUS[0]}"
}

# Checks that the window's inner area (the X window wine maps inside the
# window manager's frame) is 590 x 314.
ExpectInnerSize() {
  local size
  size=$(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  echo "  inner area $size"
  [[ $size == 590x314 ]] || Fail "the inner area is $size, not 590x314"
}

# Types $2 into the field of spin box $1 (hour or minute), over what it held.
TypeIntoSpinBox() {
  local box
  box=($(ControlBox "$1")) || return 1
  ClickAt "$window" $((box[0] + 20)) $((box[1] + box[3] / 2))
  xdotool key Home shift+End type "$2"
  sleep 0.3
}

# Waits up to 30 s for a window titled $1 (a pattern) and presses the key
# $2 in it.
AnswerWith() {
  local box
  box=$(WaitForWindow "$1") || return 1
  xdotool windowactivate --sync "$box" key "$2"
}

StartSoundServer
clock_file=$SOUND_SERVER_DIR/clock
started=$(NowMs)

echo "1. The window: its title and inner size"
StartWindowsProgram
ExpectInnerSize "$window"

echo "2. Row 1 at 440 Hz: PLAY, then STOP"
PlayRowOneAt440Hz "$window"
AwaitFlowing yes 10
WithOneRetake FindToneRecorded 440 || Fail "the 440 Hz tone was not heard"
ClickControl "$window" stop 1
AwaitFlowing no 5

echo "3. The alarm at 07:45, the clock moved to 07:44:55"
TypeIntoSpinBox hour 7
TypeIntoSpinBox minute 45
SetTheClock 07:44:55
ClickControl "$window" alarm
AwaitFlowing yes 30
rang_after=$(($(NowMs) - clock_set_at))
echo "  rang $((rang_after / 1000)).$((rang_after % 1000 / 100)) s after 07:44:55"
((rang_after >= 5000)) || Fail "the alarm rang before 07:45"
WithOneRetake FindToneRecorded 350 || Fail "the alarm's 350 Hz beep was not heard"

echo "4. Ctrl+Q with the alarm set: \"Quit\" ends the program with code 0"
xdotool windowactivate --sync "$window" key ctrl+q
AnswerWith "Keep the alarm[?]" alt+q
ExpectProgramEndsWithCodeZero || Fail "Quit did not end the program with code 0"
echo "  Started again without an alarm, the close box ends it with code 0"
StartWindowsProgram
"$request_close" "$window"
ExpectProgramEndsWithCodeZero || Fail "the close box did not end the program with code 0"
rm -rf "$settings"
echo "  all steps in $((($(NowMs) - started) / 1000)) s"
