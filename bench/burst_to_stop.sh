#!/usr/bin/env bash
# What a burst of PLAY clicks on brown noise leaves behind, on the real
# program under Xvfb with a private PulseAudio null sink:
# - 300 PLAY clicks at 20 a second on row 1, then STOP: from the STOP click to
#   the end of the last loud sample the sink plays (as in press_to_sound.sh);
# - 5,000 PLAY clicks on the five rows in turn, as fast as xdotool sends them,
#   then the close box: from the close to the program's end.
# Five times each (the program started anew for each close); prints every
# time and the median.
# Usage: bench/burst_to_stop.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source tests/e2e/e2e_common.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer

# Every row starts on "Generate Brown Noise"; PLAY is at x 280, STOP at 380.
StartMainWindow "$build/app/lullbrook"
recording="$SOUND_SERVER_DIR/bursts.raw"
StartSinkRecording "$recording"
stops=()
for burst in $(seq 1 5); do
  xdotool mousemove --window "$window" $(ControlCentre play 1) click --repeat 300 --delay 50 1
  mark=$(ClickMarked "$window" stop 1 "$recording")
  sleep 1
  stops+=("$(MsToSilence "$recording" "$mark")")
done
StopSinkRecording
echo "300 clicks at 20 a second, then STOP: to silence, median $(printf '%s\n' "${stops[@]}" | Median) ms (${stops[*]})"

closes=()
for burst in $(seq 1 5); do
  ((burst == 1)) || StartMainWindow "$build/app/lullbrook"
  ClickPlayOnTheRowsInTurn "$window" 5000
  closed=$(NowMs)
  "$build/tests/e2e/request_close" "$window"
  WaitForProgramEnd 30 || true
  closes+=("$(($(NowMs) - closed))")
  ExpectProgramEndsWithCodeZero
done
echo "5,000 clicks, then the close box: to the program's end, median $(printf '%s\n' "${closes[@]}" | Median) ms (${closes[*]})"
