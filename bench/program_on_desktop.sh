#!/usr/bin/env bash
# The real program on a display of our own with a PulseAudio null sink as its
# sound server: how long from start until its window is on the screen (median
# of 10 starts), and how much of one core it uses idle (only the clock's
# timer) and with all five rows sounding.
# Usage: bench/program_on_desktop.sh [build/app/lullbrook]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
source tests/e2e/e2e_common.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer

# Start to window: the first moment xdotool sees the window mapped.
starts=()
for run in $(seq 1 10); do
  begin=$(NowMs)
  StartProgram "$lullbrook"
  until xdotool search --onlyvisible --name '^Lullbrook Compact$' >/dev/null 2>&1; do sleep 0.005; done
  starts+=($(($(NowMs) - begin)))
  StopProgram
done
median_start=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 5,6p | awk '{s += $1} END {print s / 2}')
echo "start to window on screen: median ${median_start} ms (${starts[*]})"

# Share of one core over a stretch: CPU ticks of the process over wall ticks.
CoreShare() {
  local seconds=$1 hz before after
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$program_pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$program_pid/stat")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f%%", 100 * t / (hz * s)}'
}

StartProgram "$lullbrook"
window=$(WaitForWindow "Lullbrook Compact")
sleep 2
echo "idle: $(CoreShare 20) of a core"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
sleep 2
StartSinkRecording "$SOUND_SERVER_DIR/rows.raw"
sleep 1
StopSinkRecording
sox -t raw -e signed -b 16 -r 44100 -c "$SINK_RECORDING_CHANNELS" "$SOUND_SERVER_DIR/rows.raw" -n \
  remix 1 stat 2>&1 |
  awk '/RMS +amplitude/ {printf "five rows heard at RMS %.3f of full scale\n", $3}'
echo "five rows of brown noise sounding: $(CoreShare 20) of a core"
