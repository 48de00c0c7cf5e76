#!/usr/bin/env bash
# End to end: under an address-space limit (ulimit -v) a PLAY press that
# cannot get memory for its sound never ends the program. At limits from
# 650000 to 900000 kB, eight PLAY presses on brown-noise rows each leave the
# program running with a window that answers (its clock moves); a row that
# could not get memory stays stopped or silent, and the close box ends the
# program with code 0.
# Usage: memory_limit_e2e.sh LULLBROOK REQUEST_CLOSE GRAB_SCREEN
set -euo pipefail
lullbrook=$1 request_close=$2 grab_screen=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Fails, saying how, when the program has ended.
ExpectProgramRuns() {
  kill -0 "$program_pid" 2>/dev/null && return 0
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  echo "e2e: the program ended with exit code $code" >&2
  return 1
}

# After a press: the program lives on, and its window answers once the brown
# noise is made (within 30 s, for a busy machine).
ExpectPressSurvived() {
  local answered=0
  ExpectClockMoves "$window" "$grab_screen" 30 2>/dev/null || answered=$?
  ExpectProgramRuns || return 1
  ((answered == 0)) || { echo "e2e: the clock stood still for 30 s" >&2; return 1; }
}

# Eight PLAY presses on brown-noise rows under a limit of $1 kB, then the
# close box.
PressUnderLimit() {
  local press=0 row
  StartMainWindow bash -c 'ulimit -v "$1" && exec "$2"' limited "$1" "$lullbrook"
  for row in 1 2 3 4 5 1 2 3; do
    press=$((press + 1))
    ClickControl "$window" play "$row"
    ExpectPressSurvived || { echo "e2e: at PLAY press $press, on row $row" >&2; return 1; }
  done
  "$request_close" "$window"
  ExpectProgramEndsWithCodeZero
}

StartDisplay
StartSoundServer
failed=()
for limit in 650000 725000 800000 900000; do
  echo "ulimit -v $limit: eight PLAY presses on brown-noise rows"
  PressUnderLimit "$limit" || failed+=("$limit")
  StopProgram
done
((${#failed[@]} == 0)) || { echo "e2e: failed under ulimit -v ${failed[*]} kB" >&2; exit 1; }
