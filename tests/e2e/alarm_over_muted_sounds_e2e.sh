#!/usr/bin/env bash
# End to end: row 1 plays and its stream, the program's sounds, is muted and
# turned to volume 0 in the mixer; then the alarm rings, and the beep is heard
# all the same, since no setting of the sounds silences the alarm. The row
# stays unheard while the alarm waits and after it is switched off.
# Usage: alarm_over_muted_sounds_e2e.sh LULLBROOK HEAR_ALARM REQUEST_CLOSE
# SOUND_SERVER_KIND=pipewire runs it on a PipeWire session.
set -euo pipefail
lullbrook=$1 hear_alarm=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Plays row 1 in window $1 and mutes the one stream then sounding.
MuteRowOnesStream() {
  local stream
  PlayRowOneAt440Hz "$1"
  stream=$(SoundingStreamOf "$program_pid") || return 1
  pactl set-sink-input-mute "$stream" 1
  pactl set-sink-input-volume "$stream" 0
}

StartDisplay
StartSoundServer
WithOneRetake RingAndHear MuteRowOnesStream
