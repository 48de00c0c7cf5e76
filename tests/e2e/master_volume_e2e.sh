#!/usr/bin/env bash
# End to end on a private session bus: the media player's Volume is the
# master volume of the rows, applied in the program's own mix. Row 1 plays
# the 440 Hz tone at volume 100 (written at 28000); `playerctl volume` sets
# the master volume and the sink hears the tone at that share of its level,
# while the sound server keeps the program's stream at 100%. In the window,
# Ctrl+Down and Ctrl+Up, the wheel over the VOLUME caption and the caption's
# context menu set it too, and playerctl reads back each change.
# Usage: master_volume_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

PlayerVolume() { playerctl -p lullbrook volume 2>/dev/null || true; }
# Waits up to 10 s until playerctl reads the volume $1, as it prints it.
WaitForVolume() { WaitUntilPrints "$1" PlayerVolume || Fail "the volume reads $(PlayerVolume), not $1"; }
# The tone heard with its peak within 2% of $1.
HearPeak() {
  Hear "$expect_sound" peak "$1" 2 || Fail "the tone's peak is not $1 at volume $(PlayerVolume)"
}
# Every stream the sound server plays stands at 100%, on both channels.
ExpectStreamsAtFullVolume() {
  pactl list sink-inputs | grep -E '^\s+Volume:' | grep -vqE '100% .* 100% ' &&
    Fail "a stream's volume was changed on the sound server: $(pactl list sink-inputs | grep -E '^\s+Volume:')"
  return 0
}

StartBuses
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
WaitForVolume 1.000000

echo "Row 1's 440 Hz tone at the master volume playerctl sets"
PlayRowOneAt440Hz "$window"
HearPeak 28000
for volume_and_peak in 0.5:14000 0.25:7000 1:28000; do
  playerctl -p lullbrook volume "${volume_and_peak%%:*}"
  WaitForVolume "$(printf '%.6f' "${volume_and_peak%%:*}")"
  HearPeak "${volume_and_peak#*:}"
  ExpectStreamsAtFullVolume
done

echo "Ctrl+Down twice and Ctrl+Up once: 95%"
xdotool key ctrl+Down ctrl+Down ctrl+Up
WaitForVolume 0.950000
echo "Two notches of the wheel down over the VOLUME caption: 85%"
xdotool mousemove --window "$window" $(ControlCentre volume_caption) click 5 click 5
WaitForVolume 0.850000
echo "The caption's menu: 100%, 90%, ... so the ninth entry is 20%"
xdotool mousemove --window "$window" $(ControlCentre volume_caption) click 3
WaitForPopup
xdotool key Down Down Down Down Down Down Down Down Down Return
WaitForVolume 0.200000
HearPeak 5600
ExpectStreamsAtFullVolume

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
