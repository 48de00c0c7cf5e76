#!/usr/bin/env bash
# From a click on PLAY to the first sound the sink plays, on the real program
# under Xvfb with a private PulseAudio null sink, beside paplay starting a file
# of the same sound: the recording of the sink's monitor runs all along; the
# number of samples it holds at the click marks the click, which is sent (or
# paplay started) as soon as a chunk of the recording arrives, and the first
# sample after that mark louder than 64 marks the sound. Ten presses each of
# the 440 Hz tone (row 1) and of brown noise (row 2), each from silence (STOP
# first), and ten paplay starts of each sound as the render tool writes it;
# prints every time, the median, and the first samples each onset recorded
# (the tone's as written: 1754 3501 5235). The recorder's own latency (20 ms
# asked of parec) counts in every figure.
# Usage: bench/press_to_sound.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source tests/e2e/e2e_common.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer
StartMainWindow "$build/app/lullbrook"
ChooseEntry "$window" 1 5  # "Generate 440Hz Sine Wave"; row 2 keeps "Generate Brown Noise"

recording="$SOUND_SERVER_DIR/presses.raw"
StartSinkRecording "$recording"

# Prints the times and first samples gathered in `times` and `firsts`.
Report() {
  MedianLine "$1" "${times[@]}"
  echo "  first samples heard: ${firsts[*]}"
}

for row_name in "1 tone" "2 brown"; do
  read -r row name <<<"$row_name"
  times=() firsts=()
  for press in $(seq 1 10); do
    xdotool mousemove --window "$window" $(ControlCentre stop "$row") click 1  # start from silence
    sleep 0.7
    mark=$(ClickMarked "$window" play "$row" "$recording")
    sleep 1
    times+=("$(MsToSound "$recording" "$mark")")
    firsts+=("$(FirstSamplesFrom "$recording" "$mark")")
  done
  xdotool mousemove --window "$window" $(ControlCentre stop "$row") click 1
  Report "$name, click on PLAY to first sound"
done

for entry_name in "Generate 440Hz Sine Wave|tone" "Generate Brown Noise|brown"; do
  IFS='|' read -r entry name <<<"$entry_name"
  file="$SOUND_SERVER_DIR/$name.wav"
  "$build/tools/lullbrook-render" -o "$file" "$entry"
  times=() firsts=()
  for start in $(seq 1 10); do
    sleep 0.7
    mark=$(SamplesAtNextChunk "$recording")
    paplay "$file" &
    player=$!
    sleep 1
    kill "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
    times+=("$(MsToSound "$recording" "$mark")")
    firsts+=("$(FirstSamplesFrom "$recording" "$mark")")
  done
  Report "$name, paplay started to first sound"
done
StopSinkRecording
