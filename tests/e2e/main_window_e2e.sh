#!/usr/bin/env bash
# End to end on the real program: a display of our own, a PulseAudio server
# with a null sink, the mouse and keys of xdotool, and parec as the ear.
# The window shows centred from the first moment it is seen; row 1 plays the
# 440 Hz tone, changes pitch with its RATE slider, falls silent on STOP, Help/About opens the Help window and its close box closes
# it, and closing the main window ends the program with code 0.
# Usage: main_window_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN [SCREENSHOT.png]
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4 screenshot=${5:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Checks that window $1 sits at the centre of the screen now, to within a
# pixel (no window manager here, so the frame is the window itself).
ExpectCentredNow() {
  local X Y WIDTH HEIGHT WINDOW SCREEN screen_width screen_height
  eval "$(xdotool getwindowgeometry --shell "$1")"
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  if (((X - (screen_width - WIDTH) / 2) ** 2 > 1 || (Y - (screen_height - HEIGHT) / 2) ** 2 > 1)); then
    echo "e2e: the window was first seen at ($X, $Y), not centred" >&2
    return 1
  fi
}

StartDisplay
StartSoundServer
echo "Start: the window is centred as soon as it can be seen"
StartProgram "$lullbrook"
window=$(WaitForWindow "Lullbrook Compact")
ExpectCentredNow "$window"
sleep 0.5
[[ -z $screenshot ]] || "$grab_screen" "$screenshot" "$window"

echo "PLAY on row 1: the 440 Hz tone"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440

echo "RATE to its top, 100000 samples per second: 440 x 100000 / 44100 Hz"
ClickControl "$window" rate 1
xdotool key End
Hear "$expect_sound" tone 997.73

echo "STOP: silence"
ClickControl "$window" stop 1
Hear "$expect_sound" silence

echo "Help/About: a window titled \"Help\" opens, and its close box closes it"
ClickControl "$window" help
help=$(WaitForWindow "Help")
"$request_close" "$help"
WaitForNoWindow "Help"

echo "Close box: the program ends with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
