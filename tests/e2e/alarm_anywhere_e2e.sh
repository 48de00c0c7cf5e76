#!/usr/bin/env bash
# End to end: the alarm heard and silenced from anywhere, on private session
# and system buses with python3-dbusmock's notification daemon and logind, a
# private sound server, and Openbox on Xvfb. The program's clock is
# libfaketime's, read from a file the test moves, set to just before the
# default alarm time of 06:30 at each start.
#  1. The alarm set, the window closed: the box asks, Return keeps the alarm.
#     The window goes, a notification says the program runs on, the beep is
#     heard at 06:30:01 with a critical notification with Stop and Snooze,
#     the player Playing "Alarm — 06:30" and the window back; playerctl stop
#     silences it and the program ends with code 0.
#  2. Another program's window active: the ring asks for attention (Openbox
#     shows _NET_WM_STATE_DEMANDS_ATTENTION); the notification's Snooze silences
#     it, five minutes later all is quiet, and ten minutes later it rings
#     again; its Stop silences it; the
#     close box then ends the program at once, with code 0.
#  3. The box's Quit, and SIGTERM with the box up, end it with code 0.
#  4. Without a notification daemon the alarm kept without the window still
#     rings, its window comes back, and ALARM there silences it and ends the
#     program with code 0.
# Usage: alarm_anywhere_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
other_program_pid=""
StopOtherProgram() {
  if [[ -n $other_program_pid ]]; then
    kill "$other_program_pid" 2>/dev/null || true
    wait "$other_program_pid" 2>/dev/null || true
    other_program_pid=""
  fi
}
trap 'StopProgram; StopOtherProgram; StopWindowManager; StopSoundServer; StopDisplay; StopBuses' EXIT

faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')

# Sets the program's clock (UTC) to today's $1 (HH:MM:SS) from now on.
SetClockTo() {
  local now target
  now=$(date +%s)
  target=$(date -u -d "$(date -u +%F) $1" +%s)
  printf '%+d\n' $((target - now)) >"$clock_file"
}

# Moves the program's clock $1 seconds on.
MoveClockOn() {
  printf '%+d\n' $(($(cat "$clock_file") + $1)) >"$clock_file"
}

# Starts the program at 06:29:$1 with its window, and enables the alarm for
# the default 06:30. Only the wall clock is moved: with the monotonic clocks
# faked too, Qt's window was at times never mapped under Openbox.
StartAndSetAlarm() {
  SetClockTo "06:29:$1"
  StartMainWindow env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$lullbrook"
  ClickControl "$window" alarm
}

# Closes the main window with its close box and waits for the box's question.
CloseAndWaitForQuestion() {
  "$request_close" "$window"
  question=$(WaitForWindow "Keep the alarm\\?") || Fail "no question when closing with the alarm set"
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  sleep 0.3
}

# Waits up to 10 s until a Notify call logged matches the pattern $1.
WaitForNotify() {
  local tries
  for tries in $(seq 1 100); do
    NotifyCalls | grep -q -- "$1" && return 0
    sleep 0.1
  done
  Fail "no notification matching '$1'; the calls: $(NotifyCalls)"
}

# Activates the other program's window until it stays active for a second:
# Openbox may still be handing the focus to the click on the main window.
KeepOtherWindowActive() {
  local tries
  for tries in $(seq 1 10); do
    xdotool windowactivate --sync "$other_window" 2>/dev/null || true
    sleep 1
    [[ $(xdotool getactivewindow) == "$other_window" ]] && return 0
  done
  Fail "the other program's window does not stay active"
}

# The urgency hint as the window manager shows it on window $window.
WindowAsksForAttention() {
  xprop -id "$window" _NET_WM_STATE | grep -o _NET_WM_STATE_DEMANDS_ATTENTION || true
}

PlayerStatus() { playerctl -p lullbrook status 2>/dev/null || true; }
PlayerTitle() { playerctl -p lullbrook metadata xesam:title 2>/dev/null || true; }

# The beep, a 350 Hz tone in quarter seconds with gaps of an eighth, heard
# within $1 s.
HearTheBeepWithin() { HearWithin "$1" "$expect_sound" sounding 0.3; }

StartBuses
StartNotificationDaemon
StartDisplay
StartWindowManager
StartSoundServer
clock_file="$buses_dir/faketime"

echo "1. Closed with the alarm set and kept: rings without a window, playerctl stop ends it"
StartAndSetAlarm 45
CloseAndWaitForQuestion
xdotool key Return
WaitForNoWindow "Lullbrook Compact"
kill -0 "$program_pid" || Fail "the program ended although the alarm was kept"
WaitForNotify '"Alarm set for 06:30"'
Hear "$expect_sound" silence
HearTheBeepWithin 25
WaitForNotify '"Alarm" "The alarm was due at 06:30\." \["stop", "Stop", "snooze", "Snooze 10 minutes"\] {.*"urgency": 2'
WaitUntilPrints Playing PlayerStatus
WaitUntilPrints "Alarm — 06:30" PlayerTitle
WaitForWindow "Lullbrook Compact" >/dev/null || Fail "the window did not come back to the ring"
playerctl -p lullbrook stop
ExpectProgramEndsWithCodeZero
Hear "$expect_sound" silence

echo "2. Behind another program: the ring asks for attention; Snooze, a ring 10 minutes later, Stop"
StartAndSetAlarm 45
xmessage -title "Another program" "Another program" &
other_program_pid=$!
other_window=$(WaitForWindow "Another program")
KeepOtherWindowActive
HearTheBeepWithin 25
WaitUntilPrints _NET_WM_STATE_DEMANDS_ATTENTION WindowAsksForAttention
InvokeNotificationAction snooze
Hear "$expect_sound" silence
WaitForNotify '"Alarm snoozed" "The alarm rings again at 06:40\."'
kill -0 "$program_pid" || Fail "the program ended at the snooze"
MoveClockOn 300
sleep 1
Hear "$expect_sound" silence
MoveClockOn 300
HearTheBeepWithin 15
InvokeNotificationAction stop
Hear "$expect_sound" silence
StopOtherProgram
"$request_close" "$window"
ExpectProgramEndsWithCodeZero

echo "3. The box's Quit ends the program with code 0, and so does SIGTERM with the box up"
StartAndSetAlarm 30
CloseAndWaitForQuestion
xdotool key alt+q
ExpectProgramEndsWithCodeZero
StartAndSetAlarm 30
CloseAndWaitForQuestion
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "4. No notification daemon: the alarm kept without the window still rings"
kill "$notification_daemon_pid"
wait "$notification_daemon_pid" 2>/dev/null || true
StartAndSetAlarm 50
CloseAndWaitForQuestion
xdotool key Return
WaitForNoWindow "Lullbrook Compact"
HearTheBeepWithin 20
window=$(WaitForWindow "Lullbrook Compact") || Fail "the window did not come back to the ring"
ClickControl "$window" alarm
ExpectProgramEndsWithCodeZero
Hear "$expect_sound" silence
