#!/usr/bin/env bash
# End to end on a sound server whose output runs at 48000 samples per second,
# as on most PipeWire desktops: row 1's 440 Hz tone at RATE positions 1, 44
# and 441 sounds at 440 x 100p / 44100 Hz, within 3.2% at position 1 and
# 0.25% from position 44 up.
# Usage: rates_at_48000_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Records the sink for $1 seconds and hands the rest to the checker, once
# more if the recording had a dropout.
HearFor() { WithOneRetake HearForOnce "$@"; }
HearForOnce() {
  local seconds=$1 recording="$SOUND_SERVER_DIR/heard.raw"
  shift
  sleep 0.5
  StartSinkRecording "$recording"
  sleep "$seconds"
  StopSinkRecording
  "$expect_sound" "$recording" "$@"
}

# Sets row 1's RATE to position $1: the slider's Home key, then Up steps.
SetRowOneRate() {
  ClickControl "$window" rate 1
  xdotool key Home
  if (($1 > 1)); then xdotool key --delay 5 $(printf 'Up %.0s' $(seq 2 "$1")); fi
}

StartDisplay
SOUND_SINK_RATE=48000 StartSoundServer
pactl list short sinks | grep -q 48000Hz || { echo "e2e: the sink does not run at 48000" >&2; exit 1; }
StartMainWindow "$lullbrook"
PlayRowOneAt440Hz "$window"

pactl list short sinks | grep -q 48000Hz || { echo "e2e: the sink left 48000" >&2; exit 1; }
pactl list short sink-inputs

echo "Position 441: 440 Hz"
HearFor 1 tone 440 0.25
echo "Position 44: 440 x 4400 / 44100 Hz"
SetRowOneRate 44
HearFor 1 tone 43.899 0.25
echo "Position 1: 440 x 100 / 44100 Hz, about one wave a second"
SetRowOneRate 1
HearFor 6 tone 0.99773 3.2

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
