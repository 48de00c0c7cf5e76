#!/usr/bin/env bash
# End to end: the user's mixer is the user's. Another program's alarm-role
# stream is set to 70% and the sound server saves it. The alarm rings, and
# the user turns its stream to 40% and mutes it; the next time the alarm is
# set, the window warns that it is muted (AlarmButton's description, as a
# screen reader hears it), and when it rings again its stream is still at
# 40% and muted, before and after it is switched off. The other program's
# alarm stream comes back at its own 70%.
# Usage: users_mixer_e2e.sh LULLBROOK
# SOUND_SERVER_KIND=pipewire runs it on a PipeWire session, where WirePlumber
# saves what the user sets; PulseAudio gets its module-stream-restore.
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
source "$here/../support/compositor.sh"
trap 'StopOtherProgram; StopProgram; StopCompositor; StopSoundServer; StopDisplay' EXIT

# Another program's alarm, playing silence on a stream of media.role alarm;
# sets other_pid and other_stream.
StartOtherAlarm() {
  pacat --playback --client-name="Other Clock" --property=media.role=alarm \
    --property=application.name="Other Clock" </dev/zero >/dev/null 2>&1 &
  other_pid=$!
  other_stream=$(SoundingStreamOf "$other_pid")
}

# Prints the mixer's level of the stream of process $1 (named $2) as
# "40% muted".
LevelOf() { OurStreams "$@"; }
# Waits up to 5 s until LevelOf $2... prints $1.
WaitForLevel() {
  local expected=$1
  shift
  WaitUntilLevel() { [[ $(LevelOf "$@") == "$expected" ]]; }
  SoundServerWaitFor WaitUntilLevel "$@" || Fail "the level is $(LevelOf "$@"), not $expected"
}

# The server saves a setting a moment after it is made.
WaitForTheServerToSave() { sleep 2.5; }

# What a screen reader hears after AlarmButton's text ("Disable Alarm").
AlarmWarning() {
  /usr/bin/python3 "$here/accessible_control.py" "$program_pid" "Disable Alarm" description
}

StartDisplay
StartSoundServer
[[ ${SOUND_SERVER_KIND:-pulseaudio} == pipewire ]] || pactl load-module module-stream-restore >/dev/null
compositor_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-access.XXXXXX")
StartAccessibilityBus
in_locale=(env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

echo "Another program's alarm stream is set to 70%"
StartOtherAlarm
pactl set-sink-input-volume "$other_stream" 70%
WaitForTheServerToSave
StopOtherProgram

echo "The alarm rings; the user turns its stream to 40% and mutes it"
StartBeforeTheAlarm
window=$(WaitForWindow "Lullbrook Compact")
MoveClockBeforeTheAlarm 10
ClickAlarmButton "$window"
SleepUntil 11.5
alarm_stream=$(WaitForOurStreams "$program_pid" named Alarm)
pactl set-sink-input-volume "$alarm_stream" 40%
pactl set-sink-input-mute "$alarm_stream" 1
WaitForTheServerToSave
ClickAlarmButton "$window"  # "ALARM": switched off
WaitForLevel "40% muted" "$program_pid" level Alarm
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "Set again: the window says the alarm is muted; it rings muted at 40%, as the user left it"
StartBeforeTheAlarm
window=$(WaitForWindow "Lullbrook Compact")
MoveClockBeforeTheAlarm 20
ClickAlarmButton "$window"
warning=""
for tries in $(seq 1 50); do
  warning=$(AlarmWarning 2>/dev/null) || true
  [[ $warning == "The alarm is muted in the sound settings." ]] && break
  sleep 0.2
done
[[ $warning == "The alarm is muted in the sound settings." ]] ||
  Fail "AlarmButton's description is \"$warning\""
SleepUntil 21.5
WaitForOurStreams "$program_pid" named Alarm >/dev/null
WaitForLevel "40% muted" "$program_pid" level Alarm
sleep 1
WaitForLevel "40% muted" "$program_pid" level Alarm
ClickAlarmButton "$window"
WaitForLevel "40% muted" "$program_pid" level Alarm
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "The other program's alarm stream comes back at its own 70%"
StartOtherAlarm
WaitForLevel "70% unmuted" "$other_pid" level
StopOtherProgram
