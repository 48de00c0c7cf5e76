#!/usr/bin/env bash
# Soak on the real program under Xvfb and PulseAudio: all five rows play (two
# tones, brownish noise and both brown noises) while PLAY is pressed 300
# times on rows picked at random, and the RATE and VOLUME sliders are swept
# with clicks, drags, keys and the wheel between the presses. After every
# round of 50 presses the program must still be there and its clock still
# moving; the sink must sound all through; its resident memory at the end
# must be within 10% of what it held once all five rows first played; STOP on
# every row must bring silence, and the close box an exit code of 0.
# The random picks are seeded (LULLBROOK_SOAK_SEED, or the fifth argument),
# so a failing run can be repeated exactly.
# Usage: soak_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN [SEED]
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4
seed=${5:-${LULLBROOK_SOAK_SEED:-1}}
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

readonly rounds=6 presses_per_round=50
echo "soak: seed $seed, $((rounds * presses_per_round)) presses"
RANDOM=$seed

# Appends to `gestures` the xdotool commands of one slider gesture on a
# random row: a click on the groove, a drag, keys, or wheel steps.
AddSliderGesture() {
  local row=$((RANDOM % 5 + 1)) slider=rate box
  ((RANDOM % 2)) || slider=volume
  box=($(ControlBox "$slider" "$row"))
  local left=$((box[0] + 2)) right=$((box[0] + box[2] - 2)) y=$((box[1] + box[3] / 2))
  local from=$((left + RANDOM % (right - left)))
  local to=$((left + RANDOM % (right - left)))
  gestures+=(mousemove --window "$window" "$from" "$y")
  case $((RANDOM % 4)) in
    0) gestures+=(click --delay 0 1) ;;
    1) gestures+=(mousedown 1 mousemove --window "$window" "$(((from + to) / 2))" "$y"
                  mousemove --window "$window" "$to" "$y" mouseup 1) ;;
    2) local keys=(Left Right Home End Prior Next)
       gestures+=(click --delay 0 1 key "${keys[RANDOM % 6]}" "${keys[RANDOM % 6]}" "${keys[RANDOM % 6]}") ;;
    3) gestures+=(click --delay 20 --repeat 3 $((RANDOM % 2 + 4))) ;;
  esac
  gestures+=(sleep 0.02)
}

StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"

# Row 4 keeps the first entry, "Generate Brown Noise".
ChooseEntry "$window" 1 5  # "Generate 440Hz Sine Wave"
ChooseEntry "$window" 2 2  # "Generate Brown Noise (Bassy)"
ChooseEntry "$window" 3 3  # "Generate Brownish/White Noise"
ChooseEntry "$window" 5 7  # "Generate 46Hz Sine Wave"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
sleep 1
memory_first=$(ResidentKilobytes)

recording="$SOUND_SERVER_DIR/soak.raw"
StartSinkRecording "$recording"
started=$SECONDS
FindPlayButtons
for ((round = 1; round <= rounds; ++round)); do
  gestures=()
  for ((press = 1; press <= presses_per_round; ++press)); do
    gestures+=(mousemove --window "$window" ${play_at[RANDOM % 5 + 1]} click --delay 0 1
              sleep 0.05)
    ((press % 5)) || AddSliderGesture
  done
  xdotool "${gestures[@]}"
  kill -0 "$program_pid" || { echo "soak: the program died in round $round" >&2; exit 1; }
  ExpectClockMoves "$window" "$grab_screen"
done
StopSinkRecording
echo "soak: $((rounds * presses_per_round)) presses in $((SECONDS - started)) s"
"$expect_sound" "$recording" sounding 0.25

sleep 1
memory_last=$(ResidentKilobytes)
echo "soak: resident memory ${memory_first} kB after the first round, ${memory_last} kB at the end"
if ((memory_last * 10 > memory_first * 11 || memory_last * 10 < memory_first * 9)); then
  echo "soak: resident memory moved by more than 10%" >&2
  exit 1
fi

echo "STOP on every row: silence"
for row in 1 2 3 4 5; do ClickControl "$window" stop "$row"; done
StartSinkRecording "$recording"
sleep 1
StopSinkRecording
"$expect_sound" "$recording" silence

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
