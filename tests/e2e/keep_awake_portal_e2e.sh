#!/usr/bin/env bash
# End to end with a desktop portal on the private session bus (a mock of its
# Inhibit) beside the mock logind: the program asks the portal, for suspend
# only (flag 4), while a row plays, closes the portal's request on STOP, and
# leaves logind alone.
# Usage: keep_awake_portal_e2e.sh LULLBROOK REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 request_close=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; stop_sound_server; StopDisplay; StopBuses' EXIT

# Waits up to 10 s until the portal's log holds lines matching each pattern
# given, in order, and no others.
WaitForPortalCalls() {
  local tries calls
  local expected
  expected=$(printf '%s\n' "$@")
  for tries in $(seq 1 100); do
    calls=$(sed -E 's/^[0-9.]+ //' "$buses_dir/portal.log" 2>/dev/null || true)
    [[ $calls == "$expected" ]] && return 0
    sleep 0.1
  done
  echo "e2e: the portal was called with \"$calls\", not \"$expected\"" >&2
  return 1
}

StartBuses
StartPortalMock
StartDisplay
start_sound_server
StartMainWindow "$lullbrook"

echo "PLAY on row 1: a block on suspend from the portal, none from logind"
ClickAt "$window" 280 18
WaitForPortalCalls 'Inhibit "" 4 {"reason": "Playing sounds"}'
WaitForSleepBlocks ""

echo "STOP: the portal's request is closed"
ClickAt "$window" 380 18
WaitForPortalCalls 'Inhibit "" 4 {"reason": "Playing sounds"}' 'Close'

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
