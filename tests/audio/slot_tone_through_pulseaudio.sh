#!/usr/bin/env bash
# End to end: the audio output opens a real PulseAudio server, plays the
# 440 Hz tone in a slot, and the tone is found in a recording of the sink.
# Usage: slot_tone_through_pulseaudio.sh PLAY_SLOT_TONE FIND_TONE
set -euo pipefail
play_slot_tone=$1 find_tone=$2
source "$(dirname "$0")/../support/sound_server.sh"
trap StopSoundServer EXIT

# Plays the tone for two seconds, and lets the sink play out.
PlayTwoSeconds() { "$play_slot_tone" 2 && sleep 0.3; }

# Plays the tone while recording the sink, and looks for it.
PlayAndFind() {
  local recording="$SOUND_SERVER_DIR/recording.raw"
  RecordSinkWhile "$recording" PlayTwoSeconds || return 1
  # The tone is written 28000 high; volume 100 keeps it there.
  "$find_tone" "$recording" 440 28000
}

StartSoundServer
WithOneRetake PlayAndFind
