#!/usr/bin/env bash
# From a click on STOP, and from a volume moved to 0, to the end of the row's
# sound while another row plays on, on the real program under Xvfb with a private PulseAudio null sink: row
# 2 plays the 46 Hz tone throughout, row 1 the 440 Hz tone, which STOP ends.
# The 46 Hz tone moves at most 184 a sample and the sum with the 440 Hz tone
# up to 1,900, so the 440 Hz tone's end is the last step larger than 400. The
# STOP is clicked as soon as a chunk of the recording arrives and marked by
# the recording's length then (as in press_to_sound.sh), so the recorder's own
# latency (20 ms asked of parec) counts in the figure. The volume is moved by
# the Home key on row 1's volume slider, marked the same way. Ten STOPs, then
# ten moves of the volume from 100 to 0; prints every time and the medians.
# Usage: bench/stop_beside_row.sh [build/app/lullbrook]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
source tests/e2e/e2e_common.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
ChooseEntry "$window" 1 5  # "Generate 440Hz Sine Wave"
ChooseEntry "$window" 2 7  # "Generate 46Hz Sine Wave"
ClickControl "$window" play 2

# Milliseconds from sample $2 of recording $1 to the last step above 400.
MsToLastStep() {
  local frame_bytes=$((2 * SINK_RECORDING_CHANNELS))
  tail -c +$(($2 * frame_bytes + 1)) "$1" | od -An -t d2 -v -w"$frame_bytes" |
    awk 'NR > 1 && ($1 - last > 400 || last - $1 > 400) { end = NR } { last = $1 }
         END { printf "%.1f\n", end / 44.1 }'
}

recording="$SOUND_SERVER_DIR/stops.raw"
StartSinkRecording "$recording"
times=()
for stop in $(seq 1 10); do
  ClickControl "$window" play 1
  sleep 0.7
  mark=$(ClickMarked "$window" stop 1 "$recording")
  sleep 0.7
  times+=("$(MsToLastStep "$recording" "$mark")")
done
MedianLine "STOP beside a playing row, click to the row's silence" "${times[@]}"

ClickControl "$window" play 1
ClickControl "$window" volume 1  # takes the keyboard's focus
times=()
for move in $(seq 1 10); do
  xdotool key End
  sleep 0.7
  mark=$(SamplesAtNextChunk "$recording")
  xdotool key Home
  sleep 0.7
  times+=("$(MsToLastStep "$recording" "$mark")")
done
StopSinkRecording
MedianLine "Volume from 100 to 0 beside a playing row, key to the row's silence" "${times[@]}"
