#!/usr/bin/env bash
# End to end: the alarm kept without a window, heard and silenced from
# anywhere, on private session and system buses with python3-dbusmock's
# notification daemon and logind, a private sound server, and Openbox on
# Xvfb. The program's clock is libfaketime's, read from a file the test moves.
# Each time the alarm is set for the default 06:30 and the window closed with
# its close box: the box asks "Keep the alarm?", and Return keeps it. The
# window goes, the program runs on, and a notification says so; the clock is
# moved to 06:29:57, all is quiet, and the beep is heard from 06:30:01.
#  1. The ring: a critical notification with Stop and Snooze, the player
#     Playing "Alarm — 06:30", and the window back; the media keys' Stop
#     (playerctl stop) silences it and the program ends with code 0.
#  2. The notification's Snooze silences it; five minutes later all is quiet,
#     ten minutes later it rings again; the notification's Stop silences it and
#     the program ends with code 0.
# Usage: alarm_anywhere_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopWindowManager; StopSoundServer; StopDisplay; StopBuses' EXIT

faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')

# Sets the program's clock (UTC) to today's $1 (HH:MM:SS) from now on.
SetClockTo() {
  local now target
  now=$(date +%s)
  target=$(date -u -d "$(date -u +%F) $1" +%s)
  OffsetClock $((target - now))
}

# Moves the program's clock $1 seconds on.
MoveClockOn() { OffsetClock $(($(cat "$clock_file") + $1)); }

# Starts the program at 06:29:00 with its window, enables the alarm for the
# default 06:30, closes the window with its close box and keeps the alarm;
# checks the window goes, the program runs on and says so, and that at
# 06:29:57 all is still quiet. Only the wall clock is faked.
KeepTheAlarmWithoutTheWindow() {
  SetClockTo 06:29:00
  StartMainWindow env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$lullbrook"
  WaitUntilSoundIsOpen "$program_pid"
  ClickControl "$window" alarm
  SoundServerWaitFor grep -qx 'alarm.set=1' "$XDG_CONFIG_HOME/lullbrook/settings" ||
    Fail "the click did not set the alarm"
  MarkNotifications
  "$request_close" "$window"
  question=$(WaitForWindow "Keep the alarm\\?") || Fail "no question when closing with the alarm set"
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  WaitForNoWindow "Lullbrook Compact"
  kill -0 "$program_pid" || Fail "the program ended although the alarm was kept"
  WaitForNotify '"Alarm set for 06:30"'
  MarkNotifications
  SetClockTo 06:29:57
  Hear "$expect_sound" silence
  WaitForNoWindow "Lullbrook Compact"
}

# Notes how many Notify calls are logged, so that WaitForNotify looks only at
# those that come after.
MarkNotifications() { notified_before=$(NotifyCalls | wc -l); }
NotifyCallsSinceMark() { NotifyCalls | tail -n +$((notified_before + 1)); }

# Waits up to 10 s until a Notify call logged since the mark matches the
# pattern $1.
WaitForNotify() {
  local tries
  for tries in $(seq 1 100); do
    NotifyCallsSinceMark | grep -q -- "$1" && return 0
    sleep 0.1
  done
  Fail "no notification matching '$1'; the calls since the mark: $(NotifyCallsSinceMark)"
}

PlayerStatus() { playerctl -p lullbrook status 2>/dev/null || true; }
PlayerTitle() { playerctl -p lullbrook metadata xesam:title 2>/dev/null || true; }

# The ring of the alarm due at $1 (HH:MM): the beep, a 350 Hz tone in quarter
# seconds with gaps of an eighth, heard within 15 s, and the critical
# notification that says when it was due and offers Stop and Snooze.
HearTheRing() {
  HearWithin 15 "$expect_sound" sounding 0.3
  WaitForNotify '"Alarm" "The alarm was due at '"$1"'\." \["stop", "Stop", "snooze", "Snooze 10 minutes"\] {.*"urgency": 2'
}

# Silence heard at once, and the program ending with code 0 on its own.
HearSilenceAndTheEnd() {
  Hear "$expect_sound" silence
  ExpectProgramEndsWithCodeZero
}

StartBuses
StartNotificationDaemon
StartDisplay
StartWindowManager
StartSoundServer
clock_file="$buses_dir/faketime"

echo "1. Kept without the window: the ring, the player Playing, and playerctl stop"
KeepTheAlarmWithoutTheWindow
HearTheRing 06:30
WaitUntilPrints Playing PlayerStatus
WaitUntilPrints "Alarm — 06:30" PlayerTitle
WaitForWindow "Lullbrook Compact" >/dev/null || Fail "the window did not come back to the ring"
playerctl -p lullbrook stop
HearSilenceAndTheEnd

echo "2. Kept without the window: the notification's Snooze, a ring 10 minutes later, its Stop"
KeepTheAlarmWithoutTheWindow
HearTheRing 06:30
MarkNotifications
InvokeNotificationAction snooze
Hear "$expect_sound" silence
WaitForNotify '"Alarm snoozed" "The alarm rings again at 06:40\."'
kill -0 "$program_pid" || Fail "the program ended at the snooze"
MarkNotifications
MoveClockOn 300
sleep 1
Hear "$expect_sound" silence
MoveClockOn 300
HearTheRing 06:40
InvokeNotificationAction stop
HearSilenceAndTheEnd
