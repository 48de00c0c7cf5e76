#!/usr/bin/env bash
# Dropouts of five brown rows under load, on the real program under Xvfb with
# a private PulseAudio null sink: the five rows play "Generate Brown Noise",
# two busy loops keep both cores busy, and 60 s of the sink are recorded;
# expect_sound counts the runs of exact zeros inside the sound (a late client
# leaves them), and the program's resident memory with the five rows is
# printed beside it.
# Usage: bench/dropouts_under_load.sh [build/app/lullbrook] [build/tests/e2e/expect_sound] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
expect_sound=${2:-build/tests/e2e/expect_sound}
seconds=${3:-60}
source tests/e2e/e2e_common.sh
busy=()
StopBusy() { ((${#busy[@]} == 0)) || kill "${busy[@]}" 2>/dev/null || true; }
trap 'StopBusy; StopProgram; StopSoundServer; StopDisplay' EXIT
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
sleep 2
echo "resident memory with five brown rows: $(ResidentKilobytes) kB"
for loop in 1 2; do
  python3 -c 'while True: pass' &
  busy+=($!)
done
recording="$SOUND_SERVER_DIR/load.raw"
StartSinkRecording "$recording"
sleep "$seconds"
StopSinkRecording
StopBusy
"$expect_sound" "$recording" sounding 0.05 || true
