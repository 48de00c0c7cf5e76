#!/usr/bin/env bash
# End to end: the signals by which a session ends a program. SIGTERM (logout)
# ends the real program with code 0 through its usual end, whether a row is
# playing beside the open Help window or the white-noise warning is up, and
# so do a terminal's SIGHUP, SIGINT and SIGQUIT.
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

# A terminal's signals: SIGHUP (the terminal gone), SIGINT (Ctrl+C) and
# SIGQUIT (Ctrl+\\). A shell starts a background job with SIGINT and SIGQUIT
# ignored, and the program rightly keeps them so: each is sent to a program
# started with it at its default, as a terminal's foreground job has it.
for signal in HUP INT QUIT; do
  echo "SIG$signal"
  StartMainWindow env --default-signal="$signal" "$lullbrook"
  kill "-$signal" "$program_pid"
  ExpectProgramEndsWithCodeZero
done
