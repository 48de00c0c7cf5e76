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
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

# The calls the portal has had, one a line, without their times.
PortalCalls() { sed -E 's/^[0-9.]+ //' "$buses_dir/portal.log" 2>/dev/null || true; }
# Waits up to 10 s until the portal has had exactly the calls given, in order.
WaitForPortalCalls() { WaitUntilPrints "$(printf '%s\n' "$@")" PortalCalls; }

StartBuses
StartPortalMock
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"

echo "PLAY on row 1: a block on suspend from the portal, none from logind"
ClickControl "$window" play 1
WaitForPortalCalls 'Inhibit "" 4 {"reason": "Playing sounds"}'
WaitForSleepBlocks ""

echo "STOP: the portal's request is closed"
ClickControl "$window" stop 1
WaitForPortalCalls 'Inhibit "" 4 {"reason": "Playing sounds"}' 'Close'

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
