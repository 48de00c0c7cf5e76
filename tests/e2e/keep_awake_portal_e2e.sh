#!/usr/bin/env bash
# End to end with a desktop portal on the private session bus (a mock of its
# Inhibit) beside the mock logind: the program asks the portal, for suspend
# only (flag 4) and naming its request (handle_token), while a row plays,
# closes the portal's request on STOP, and leaves logind alone.
# Given "late", the portal answers each call 2.5 s after it, later than the
# program waits for it: the program holds its block through logind meanwhile,
# and closes every request the portal grants late, also in a burst of PLAY
# and STOP, so that nothing is left blocking suspend.
# Usage: keep_awake_portal_e2e.sh LULLBROOK REQUEST_CLOSE [late]
set -euo pipefail
lullbrook=$1 request_close=$2 late=${3:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

# The calls the portal has had, one a line, without their times.
PortalCalls() { sed -E 's/^[0-9.]+ //' "$buses_dir/portal.log" 2>/dev/null || true; }
# Waits up to 10 s until the portal has had exactly the calls given, in order.
WaitForPortalCalls() { WaitUntilPrints "$(printf '%s\n' "$@")" PortalCalls; }

# Waits up to $1 s until the portal has had as many Close calls as Inhibit
# calls, and at least one of each.
WaitForEveryRequestClosed() {
  local tries inhibits closes
  for tries in $(seq 1 $(($1 * 10))); do
    inhibits=$(PortalCalls | grep -c '^Inhibit' || true)
    closes=$(PortalCalls | grep -c '^Close' || true)
    ((inhibits > 0 && closes == inhibits)) && return 0
    sleep 0.1
  done
  echo "e2e: the portal granted $inhibits blocks and had $closes of them closed" >&2
  return 1
}

StartBuses
StartPortalMock ${late:+2.5}
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"

if [[ -n $late ]]; then
  echo "PLAY on row 1: logind holds the block until the late portal answers, which is closed"
  ClickControl "$window" play 1
  WaitForSleepBlocks "Lullbrook Compact, Playing sounds, block"
  WaitForPortalCalls 'Inhibit "" 4 {"handle_token": "lullbrook1", "reason": "Playing sounds"}' 'Close'
  echo "STOP: nothing is left blocking suspend"
  ClickControl "$window" stop 1
  WaitForSleepBlocks ""
  echo "A burst of PLAY and STOP: every request the portal grants is closed"
  for round in 1 2 3; do
    ClickControl "$window" play 1
    ClickControl "$window" stop 1
  done
  WaitForEveryRequestClosed 20
  WaitForSleepBlocks ""
  "$request_close" "$window"
  ExpectProgramEndsWithCodeZero
  exit 0
fi

echo "PLAY on row 1: a block on suspend from the portal, none from logind"
ClickControl "$window" play 1
WaitForPortalCalls 'Inhibit "" 4 {"handle_token": "lullbrook1", "reason": "Playing sounds"}'
WaitForSleepBlocks ""

echo "STOP: the portal's request is closed"
ClickControl "$window" stop 1
WaitForPortalCalls 'Inhibit "" 4 {"handle_token": "lullbrook1", "reason": "Playing sounds"}' 'Close'

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
