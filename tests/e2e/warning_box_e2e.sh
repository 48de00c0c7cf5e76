#!/usr/bin/env bash
# End to end on the white-noise warning of the real program under Xvfb. Each
# time "Generate Absolute Random White Noise" becomes a row's choice, the box
# titled "warning" holds the window until it is answered. Answered with
# Escape, or closed with its own close box, it goes and the program carries
# on with nothing playing. A close request for the main window while the box
# is up is refused like any other gesture on the window the box blocks: the
# program is still there once the box is answered, and the next close request
# ends it with code 0.
# Usage: warning_box_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

readonly white_noise=4 sine_440=5

# Row 2 chooses the 440 Hz tone, then white noise; prints the warning's id.
ChooseWhiteNoiseAgain() {
  ChooseEntry "$window" 2 "$sine_440"
  ChooseEntry "$window" 2 "$white_noise"
  WaitForWindow "warning"
}

StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"

echo "Escape answers the warning; nothing plays"
box=$(ChooseWhiteNoiseAgain)
xdotool windowfocus --sync "$box" key Escape
WaitForNoWindow "warning"
ExpectClockMoves "$window" "$grab_screen"
Hear "$expect_sound" silence

echo "The warning's own close box answers it too"
box=$(ChooseWhiteNoiseAgain)
"$request_close" "$box"
WaitForNoWindow "warning"
ExpectClockMoves "$window" "$grab_screen"

echo "Closing the main window while the warning is up: refused while it is up"
box=$(ChooseWhiteNoiseAgain)
"$request_close" "$window"
sleep 1
kill -0 "$program_pid" || { echo "e2e: the program ended under its warning" >&2; exit 1; }
xdotool windowfocus --sync "$box" key Escape
WaitForNoWindow "warning"
sleep 0.5
kill -0 "$program_pid" || { echo "e2e: the refused close ended the program" >&2; exit 1; }
ExpectClockMoves "$window" "$grab_screen"

echo "After it, the close box ends the program with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
