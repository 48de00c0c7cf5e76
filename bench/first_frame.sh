#!/usr/bin/env bash
# From exec to the first frame on the screen: the program against a bare Qt
# window of the same size with one label, on a display of our own with a
# PulseAudio null sink and private D-Bus buses (so the program sets up its
# sound, its media player and its block on suspend as on a desktop). Each of
# RUNS rounds (10 unless told) starts both, in turn; `first_frame` marks when
# the first window is mapped and when it first shows painted pixels. Prints
# the medians, and the program's over the bare window's.
# Usage: bench/first_frame.sh [build] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} runs=${2:-10}
source tests/e2e/e2e_common.sh
source tests/support/buses.sh
trap 'StopSoundServer; StopDisplay; StopBuses' EXIT
StartBuses
StartDisplay
StartSoundServer

Median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# A fresh X server compiles its keyboard map for the first program that asks
# for it, which takes seconds; a desktop's server has long done so. One start
# of each, unmeasured, leaves the server as a desktop's is.
"$build/bench/first_frame" "$build/bench/bare_label_window" >/dev/null
"$build/bench/first_frame" "$build/app/lullbrook" >/dev/null

program_map=() program_paint=() bare_map=() bare_paint=()
for run in $(seq 1 "$runs"); do
  read -r map paint < <("$build/bench/first_frame" "$build/bench/bare_label_window")
  bare_map+=("$map") bare_paint+=("$paint")
  read -r map paint < <("$build/bench/first_frame" "$build/app/lullbrook")
  program_map+=("$map") program_paint+=("$paint")
done
echo "bare Qt window with a label: mapped ${bare_map[*]} ms, painted ${bare_paint[*]} ms"
echo "program:                     mapped ${program_map[*]} ms, painted ${program_paint[*]} ms"
bare=$(printf '%s\n' "${bare_paint[@]}" | Median)
ours=$(printf '%s\n' "${program_paint[@]}" | Median)
echo "median from exec to the first frame: bare window $bare ms, program $ours ms," \
  "$(awk -v o="$ours" -v b="$bare" 'BEGIN {printf "%.2f", o / b}') times"
echo "median from exec to the map: bare window $(printf '%s\n' "${bare_map[@]}" | Median) ms," \
  "program $(printf '%s\n' "${program_map[@]}" | Median) ms"
