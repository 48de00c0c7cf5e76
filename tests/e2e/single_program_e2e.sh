#!/usr/bin/env bash
# End to end: one program at a time on a private session bus. A second
# launch while the window shows ends with code 0 and leaves the one window;
# a program started without a window (--background, as the login starts it
# while an alarm is set) shows its window on a second launch, and on the
# media player's Raise, whose CanRaise is true. Without a session bus each
# launch stands alone, as before.
# Usage: single_program_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/alarm_steps.sh"
source "$here/../support/buses.sh"
trap 'StopOtherProgram; StopProgram; StopBuses; StopSoundServer; StopDisplay' EXIT

# The program's clock at noon, so that the alarm it keeps (06:30) is always
# hours ahead. Takes the place of the shell it runs in, so that the pid kept
# is the program's own.
AtNoon() {
  exec env TZ=UTC FAKETIME="@2024-03-01 12:00:00" LD_PRELOAD="$faketime_library" "$lullbrook" "$@"
}

# Launches the program again, as the menu does, and checks it ends with code
# 0 within 30 s (a start on a busy machine may take long).
LaunchAgain() {
  local code=0
  timeout 30 "$lullbrook" || code=$?
  ((code == 0)) || Fail "the second launch ended with code $code"
}

WindowCount() { xdotool search --onlyvisible --name '^Lullbrook Compact$' 2>/dev/null | wc -l; }

ExpectNoWindowFor() {
  sleep "$1"
  (($(WindowCount) == 0)) || Fail "a window shows, where the program was started without one"
  kill -0 "$program_pid" 2>/dev/null || Fail "the program started without a window ended"
}

EndWithSigterm() {
  kill -TERM "$program_pid"
  ExpectProgramEndsWithCodeZero
}

StartDisplay
StartSoundServer
StartBuses

echo "A second launch while the window shows ends with code 0; one window stays"
StartProgram AtNoon
window=$(WaitForWindow "Lullbrook Compact")
WaitUntilSoundIsOpen "$program_pid"
sleep 0.5
ClickAlarmButton "$window"
SoundServerWaitFor grep -qx 'alarm.set=1' "$XDG_CONFIG_HOME/lullbrook/settings" ||
  Fail "the alarm was not kept"
LaunchAgain
sleep 1
(($(WindowCount) == 1)) || Fail "$(WindowCount) windows show after the second launch"
kill -0 "$program_pid" || Fail "the first program ended"
EndWithSigterm

echo "Started without a window for the kept alarm, a second launch shows the window"
StartProgram AtNoon --background
WaitForBusName --session org.mpris.MediaPlayer2.lullbrook
ExpectNoWindowFor 1
LaunchAgain
WaitForWindow "Lullbrook Compact" >/dev/null
EndWithSigterm

echo "The media player's Raise shows it too, and CanRaise says so"
StartProgram AtNoon --background
WaitForBusName --session org.mpris.MediaPlayer2.lullbrook
ExpectNoWindowFor 1
can_raise=$(gdbus call --session -d org.mpris.MediaPlayer2.lullbrook -o /org/mpris/MediaPlayer2 \
  -m org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 CanRaise)
[[ $can_raise == "(<true>,)" ]] || Fail "CanRaise is $can_raise"
gdbus call --session -d org.mpris.MediaPlayer2.lullbrook -o /org/mpris/MediaPlayer2 \
  -m org.mpris.MediaPlayer2.Raise >/dev/null
WaitForWindow "Lullbrook Compact" >/dev/null
EndWithSigterm

echo "Without a session bus each launch stands alone: two windows"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus"
StartProgram "$lullbrook"
other_pid=$program_pid
WaitForWindow "Lullbrook Compact" >/dev/null
StartProgram "$lullbrook"
for tries in $(seq 1 300); do
  (($(WindowCount) == 2)) && break
  sleep 0.1
done
(($(WindowCount) == 2)) || Fail "$(WindowCount) windows show, not 2"
EndWithSigterm
program_pid=$other_pid other_pid=""
EndWithSigterm
