#!/usr/bin/env bash
# End to end: the audio output plays, through a real PulseAudio server with a
# null sink, a row's tone and the beep from silence, then a STOP beside a
# playing row; the recording of the sink is checked against the sounds as
# generated (check_onsets says what is checked).
# Usage: onsets_through_pulseaudio.sh PLAY_ONSETS CHECK_ONSETS
set -euo pipefail
play_onsets=$1 check_onsets=$2
source "$(dirname "$0")/../support/sound_server.sh"
trap StopSoundServer EXIT

PlayAndCheck() {
  local recording="$SOUND_SERVER_DIR/onsets.raw" played="$SOUND_SERVER_DIR/played"
  RecordSinkWhile "$recording" "$play_onsets" > "$played" || return 1
  "$check_onsets" "$recording" "$(cat "$played")"
}

StartSoundServer
WithOneRetake PlayAndCheck
