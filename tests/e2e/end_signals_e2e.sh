#!/usr/bin/env bash
# End to end: the signals by which a session ends a program. SIGTERM (logout)
# ends the real program with code 0 through its usual end, whether a row is
# playing beside the open Help window or the white-noise warning is up, and
# so does SIGHUP (its terminal gone).
# Usage: end_signals_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

readonly white_noise=4

StartAndWait() {
  StartMainWindow "$lullbrook"
}

StartDisplay
StartSoundServer

echo "SIGTERM with a row playing and Help open"
StartAndWait
ClickControl "$window" play 1
ClickControl "$window" help
WaitForWindow "Help" >/dev/null
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero
WaitForNoWindow "Help"

echo "SIGTERM with the white-noise warning up"
StartAndWait
ChooseEntry "$window" 2 "$white_noise"
WaitForWindow "warning" >/dev/null
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "SIGHUP"
StartAndWait
# Under nohup the program inherits SIGHUP ignored, and rightly keeps it so.
ignored=$(awk '/^SigIgn:/ {print $2}' "/proc/$program_pid/status")
if (((16#$ignored & 1) != 0)); then
  echo "SIGHUP was ignored when the test began: not sent"
  StopProgram
else
  kill -HUP "$program_pid"
  ExpectProgramEndsWithCodeZero
fi
