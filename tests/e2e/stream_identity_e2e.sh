#!/usr/bin/env bash
# End to end: what a mixer shows of the program's streams. While nothing
# sounds, no stream of the program plays (each is corked, or there is none),
# so the sound server does no work for it. A playing row sounds on a stream
# named "Sounds", a ringing alarm on one of its own named "Alarm"; both carry
# the program's name "Lullbrook Compact" and its icon org.lullbrook.Lullbrook,
# and neither has a media.role, by which a sound server would file it with
# other programs' streams: "Sounds" has the program's id
# org.lullbrook.Lullbrook, "Alarm" its own, org.lullbrook.Lullbrook.Alarm.
# Once the row is stopped and
# the alarm switched off, nothing of the program plays again.
# Usage: stream_identity_e2e.sh LULLBROOK REQUEST_CLOSE
# SOUND_SERVER_KIND=pipewire runs it on a PipeWire session.
set -euo pipefail
lullbrook=$1 request_close=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Checks, once a second for three seconds, that no stream of the program
# plays: a stream opened late, or uncorked again, shows in one of the looks.
ExpectOurStreamsStayQuiet() {
  local look
  for look in 1 2 3; do
    sleep 1
    OurStreams "$program_pid" quiet
  done
}

StartDisplay
StartSoundServer
# The clock starts 20 s before 06:30, and the alarm is set for 06:30 at once.
StartBeforeTheAlarm
window=$(WaitForWindow "Lullbrook Compact")
MoveClockBeforeTheAlarm 20
ClickAlarmButton "$window"

echo "Nothing sounds yet: no stream of the program plays"
ExpectOurStreamsStayQuiet

echo "Row 1 plays on \"Sounds\""
PlayRowOneAt440Hz "$window"
WaitForOurStreams "$program_pid" named Sounds

echo "The alarm rings on \"Alarm\", beside \"Sounds\""
SleepUntil 22.5
WaitForOurStreams "$program_pid" named Alarm
OurStreams "$program_pid" named Sounds

echo "The alarm switched off and row 1 stopped: nothing of the program plays"
ClickAlarmButton "$window"
ClickControl "$window" stop 1
WaitForOurStreams "$program_pid" quiet
ExpectOurStreamsStayQuiet

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
