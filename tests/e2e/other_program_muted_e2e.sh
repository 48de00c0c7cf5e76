#!/usr/bin/env bash
# End to end on a PipeWire desktop: another OpenAL Soft program plays, the
# user mutes it in the mixer, WirePlumber saves that setting, and the program
# ends. Lullbrook started afterwards is not muted with it: row 1's 440 Hz tone
# is heard, and so is a ringing alarm. A mixer setting belongs to the program
# it was made for.
# Usage: other_program_muted_e2e.sh LULLBROOK EXPECT_SOUND HEAR_ALARM REQUEST_CLOSE
#        OTHER_OPENAL_PROGRAM
# Run with SOUND_SERVER_KIND=pipewire.
set -euo pipefail
lullbrook=$1 expect_sound=$2 hear_alarm=$3 request_close=$4 other_program=$5
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
trap 'StopOtherProgram; StopProgram; StopSoundServer; StopDisplay' EXIT

StartDisplay
StartSoundServer

echo "Another OpenAL Soft program plays; its stream is muted in the mixer"
"$other_program" 60 &
other_pid=$!
pactl set-sink-input-mute "$(SoundingStreamOf "$other_pid")" 1
WaitForSavedStreamSetting 'mute=true' || { echo "e2e: WirePlumber saved no mute" >&2; exit 1; }
StopOtherProgram

echo "Lullbrook then starts: row 1 is heard"
StartMainWindow "$lullbrook"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440
"$request_close" "$window"
ExpectProgramEndsWithCodeZero

echo "and a ringing alarm is heard"
WithOneRetake RingAndHear
