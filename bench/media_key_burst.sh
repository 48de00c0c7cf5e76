#!/usr/bin/env bash
# How long the window stands still under a burst of media keys: five brown
# rows play; 1,000 PlayPause calls go to the player at once, asking for no
# answer, while a prober asks the player for its PlaybackStatus every 10 ms.
# The player answers on the program's own thread, so the slowest answer is
# the longest the window stood still. Five bursts; prints each and the median.
# Usage: bench/media_key_burst.sh [build/app/lullbrook]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
source tests/e2e/e2e_common.sh
source tests/support/buses.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT
StartBuses
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
sleep 2

LongestStall() { /usr/bin/python3 tests/support/play_pause_burst.py stall 1000; }

stalls=()
for burst in 1 2 3 4 5; do stalls+=("$(LongestStall)"); done
echo "1,000 PlayPause calls over five brown rows: longest stall, median $(printf '%s\n' "${stalls[@]}" | Median) ms (${stalls[*]})"
