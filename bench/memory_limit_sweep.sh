#!/usr/bin/env bash
# Starts under an address-space limit: TRIES starts (20 unless told) at each
# of five limits from 500000 to 900000 kB (ulimit -v), each followed at once
# by a PLAY on every row (brown noise, the heaviest sound) and then SIGTERM,
# on a display of our own with a PulseAudio null sink. Counts how each start
# ended: with code 0 as promised, with code 1 saying "not enough memory to
# start" before its window, or otherwise (a signal, such as SIGSEGV, is shown
# as 128 + its number). Not a test: a measure of what a limit does.
# Usage: [LIMITS="KB..."] bench/memory_limit_sweep.sh [build/app/lullbrook] [TRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook} tries=${2:-20}
source tests/e2e/e2e_common.sh
said=$(mktemp "${TMPDIR:-/tmp}/lullbrook-said.XXXXXX")
trap 'StopProgram; StopSoundServer; StopDisplay; rm -f "$said"' EXIT
StartDisplay
StartSoundServer

# The exit code of the program started last, once it has ended.
EndCode() {
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  echo "$code"
}

# One start under a limit of $1 kB, its PLAY presses and SIGTERM; prints the
# exit code.
TryOnce() {
  local window row
  StartProgram bash -c 'ulimit -v "$1" && exec "$2"' limited "$1" "$lullbrook" >/dev/null 2>"$said"
  if ! window=$(WaitForWindow "Lullbrook Compact" 2>/dev/null); then
    EndCode
    return
  fi
  for row in 1 2 3 4 5; do
    kill -0 "$program_pid" 2>/dev/null || break
    xdotool mousemove --window "$window" $(ControlCentre play "$row") click 1 2>/dev/null || true
    sleep 0.2
  done
  sleep 0.5
  kill -TERM "$program_pid" 2>/dev/null || true
  EndCode
}

for limit in ${LIMITS:-500000 600000 700000 800000 900000}; do
  codes=()
  for try in $(seq 1 "$tries"); do codes+=("$(TryOnce "$limit")"); done
  printf 'ulimit -v %s: ' "$limit"
  printf '%s\n' "${codes[@]}" | sort -n | uniq -c |
    awk '{printf "%s%d ended with code %s", (NR > 1 ? ", " : ""), $1, $2} END {print ""}'
done
