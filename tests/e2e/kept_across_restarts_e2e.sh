#!/usr/bin/env bash
# End to end: what the program keeps in $XDG_CONFIG_HOME/lullbrook/settings.
# Row 1's sound and the alarm survive a restart, and the autostart entry is
# there while the alarm is set and gone once it is switched off. A corrupt
# file gives a first start's settings, one line on standard error, and keeps
# its bytes until a setting changes; a configuration folder that cannot be
# written is said once, and the program runs on. An alarm that fell due while
# the program was killed (a power cut) rings as soon as it starts again
# within the hour, and stays off when it starts later than that.
# Usage: kept_across_restarts_e2e.sh LULLBROOK EXPECT_SOUND HEAR_ALARM
set -euo pipefail
lullbrook=$1 expect_sound=$2 hear_alarm=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

StartDisplay
StartSoundServer
kept="$XDG_CONFIG_HOME/lullbrook/settings"
entry="$XDG_CONFIG_HOME/autostart/org.lullbrook.Lullbrook.desktop"
said="$SOUND_SERVER_DIR/stderr.log"
# 2024-03-01 06:30:01 UTC, when an alarm for 06:30 set that morning falls due.
due_today=$(date -u -d "2024-03-01 06:30:01" +%s)

# Starts the program with its clock at $1 on 2024-03-01 (UTC), its standard
# error in $said, and the arguments after $1; sets `window`.
StartAt() {
  : >"$said"
  StartProgram env TZ=UTC FAKETIME="@2024-03-01 $1" LD_PRELOAD="$faketime_library" \
    "$lullbrook" "${@:2}" 2>"$said"
  window=$(WaitForWindow "Lullbrook Compact")
  WaitUntilSoundIsOpen "$program_pid"
  sleep 0.5
}

# Fails unless the kept file has line $1 within 5 s.
ExpectKept() {
  SoundServerWaitFor grep -qx -- "$1" "$kept" || Fail "the kept file has no line $1: $(cat "$kept")"
}

# Fails unless standard error says exactly $1 lines matching $2 within 5 s
# (the program says what it found once its sound output is open).
ExpectSaid() {
  local count tries
  for tries in $(seq 1 50); do
    count=$(grep -c -- "$2" "$said" || true)
    ((count == $1)) && return 0
    sleep 0.1
  done
  Fail "$count lines say '$2', not $1: $(cat "$said")"
}

# Ends the program at once, as a power cut or a crash would.
PowerCut() {
  kill -KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

EndWithSigterm() {
  kill -TERM "$program_pid"
  ExpectProgramEndsWithCodeZero
}

echo "A first start: one line says no settings are kept yet"
StartAt 12:00:00
ExpectSaid 1 "no settings kept yet"
echo "Row 1 set to 440 Hz and the alarm set: kept, with the autostart entry"
PlayRowOneAt440Hz "$window"
ClickControl "$window" stop 1
ClickAlarmButton "$window"
ExpectKept "row1.sound=Generate 440Hz Sine Wave"
ExpectKept "alarm.set=1"
SoundServerWaitFor test -f "$entry" || Fail "no autostart entry while the alarm is set"
grep -qx "Exec=\"$(readlink -f "$lullbrook")\" --background" "$entry" ||
  Fail "the autostart entry does not start this program without a window: $(cat "$entry")"
EndWithSigterm

echo "After a restart row 1 plays 440 Hz, and the alarm is still set: one click switches it off"
StartAt 12:00:00
ExpectSaid 0 "lullbrook:"
ClickControl "$window" play 1
Hear "$expect_sound" tone 440
ClickControl "$window" stop 1
ClickAlarmButton "$window"
ExpectKept "alarm.set=0"
SoundServerWaitFor test ! -e "$entry" || Fail "the autostart entry stays with no alarm set"
EndWithSigterm

echo "A corrupt file: the first settings, one line said, its bytes kept until a change"
head -c 300 /dev/urandom >"$kept"
cp "$kept" "$SOUND_SERVER_DIR/corrupt"
StartAt 12:00:00
ExpectSaid 1 "is not a settings file"
ClickControl "$window" play 1
ClickControl "$window" stop 1
cmp -s "$kept" "$SOUND_SERVER_DIR/corrupt" || Fail "the corrupt file changed without a change"
ClickAlarmButton "$window"  # off in the first settings, so this sets it
ExpectKept "alarm.set=1"
ExpectKept "row1.sound=Generate Brown Noise"
EndWithSigterm

echo "An alarm that fell due while the program was killed rings when it starts again"
recording="$SOUND_SERVER_DIR/alarm.raw"
StartAt 06:29:40  # the alarm kept set above now waits for 06:30:01 today
ExpectKept "alarm.due=$due_today"
PowerCut
StartSinkRecording "$recording"
sleep 0.6
quiet_until=$(RecordedSamples)  # before the program starts again
StartAt 06:45:00
ExpectSaid 1 "fell due while the program was not running; it rings now"
sleep 1
beep_from=$(RecordedSamples)
sleep 3
beep_until=$(RecordedSamples)
ClickAlarmButton "$window"  # "ALARM"
sleep 0.3
quiet_from=$(RecordedSamples)
sleep 2
StopSinkRecording
ExpectKept "alarm.set=0"
EndWithSigterm
"$hear_alarm" "$recording" "$quiet_until" "$beep_from" "$beep_until" "$quiet_from"

echo "Started more than an hour after it fell due, the alarm stays off"
StartAt 06:29:40
ClickAlarmButton "$window"
ExpectKept "alarm.due=$due_today"
PowerCut
StartAt 07:31:00
ExpectSaid 1 "fell due more than an hour ago"
ExpectKept "alarm.set=0"
OurStreams "$program_pid" quiet || Fail "something plays"
EndWithSigterm

echo "A configuration folder that cannot be written: said once, the program runs on"
export XDG_CONFIG_HOME="$SOUND_SERVER_DIR/not-a-folder"
echo "in the way" >"$XDG_CONFIG_HOME"
StartAt 12:00:00
for click in 1 2 3; do ClickAlarmButton "$window"; done
ExpectSaid 1 "the settings are not kept"
kill -0 "$program_pid" || Fail "the program ended"
[[ $(cat "$XDG_CONFIG_HOME") == "in the way" ]] || Fail "the file in the way changed"
EndWithSigterm
