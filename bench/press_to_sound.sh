#!/usr/bin/env bash
# From a click on PLAY to the first sound the sink plays, on the real program
# under Xvfb with a private PulseAudio null sink: the recording of the sink's
# monitor runs all along; the number of samples it holds at the click marks
# the click, which is sent as soon as a chunk of the recording arrives, and
# the first sample after that mark louder than 64 marks the sound. Ten
# presses each of the 440 Hz tone (row 1) and of brown noise (row 2), each
# from silence (STOP first); prints every time and the median. The
# recorder's own latency (20 ms asked of parec) counts in the figure.
# Usage: bench/press_to_sound.sh [build/app/lullbrook]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
source tests/e2e/e2e_common.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
ChooseEntry "$window" 1 5  # "Generate 440Hz Sine Wave"; row 2 keeps "Generate Brown Noise"

recording="$SOUND_SERVER_DIR/presses.raw"
StartSinkRecording "$recording"

for row_name in "1 tone" "2 brown"; do
  read -r row name <<<"$row_name"
  times=()
  for press in $(seq 1 10); do
    xdotool mousemove --window "$window" $(ControlCentre stop "$row") click 1  # start from silence
    sleep 0.7
    xdotool mousemove --window "$window" $(ControlCentre play "$row")
    mark=$(SamplesAtNextChunk "$recording")
    xdotool click 1
    sleep 1
    times+=("$(MsToSound "$recording" "$mark")")
  done
  xdotool mousemove --window "$window" $(ControlCentre stop "$row") click 1
  echo "$name: click to first sound, median $(printf '%s\n' "${times[@]}" | Median) ms (${times[*]})"
done
StopSinkRecording
