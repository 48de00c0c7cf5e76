#!/usr/bin/env bash
# The real program's resident memory on a display of our own with a private
# PulseAudio null sink: idle once its window is up, and with PLAY pressed on
# all five rows (each row's first entry, "Generate Brown Noise"). Prints each
# run and the medians; each reading also splits VmRSS into anonymous memory
# and pages of mapped files (the libraries).
# Usage: bench/resident_memory.sh [build/app/lullbrook] [runs, 5 unless told]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
runs=${2:-5}
source tests/e2e/e2e_common.sh
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer

# "VmRSS RssAnon RssFile" of the program, in kB.
MemoryKilobytes() {
  awk '/^(VmRSS|RssAnon|RssFile):/ {printf "%s ", $2} END {print ""}' "/proc/$program_pid/status"
}

Median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

idle=() playing=()
for run in $(seq 1 "$runs"); do
  StartProgram "$lullbrook"
  window=$(WaitForWindow "Lullbrook Compact")
  sleep 3
  read -r idle_rss idle_anon idle_file < <(MemoryKilobytes)
  for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
  sleep 3
  read -r rss anon file < <(MemoryKilobytes)
  echo "run $run: idle ${idle_rss} kB (anonymous ${idle_anon}, files ${idle_file});" \
    "five brown rows ${rss} kB (anonymous ${anon}, files ${file})"
  idle+=("$idle_rss")
  playing+=("$rss")
  StopProgram
done
echo "median resident memory: idle $(printf '%s\n' "${idle[@]}" | Median) kB," \
  "five brown rows $(printf '%s\n' "${playing[@]}" | Median) kB"
