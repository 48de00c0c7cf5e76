# Steps of the end-to-end tests that hear the alarm ring: once the program is
# up, faketime sets its clock ten seconds before 06:30, a click on "Enable
# Alarm" sets the alarm for the default 06:30, and the sink is recorded while the alarm
# waits, rings from 06:30:01 and is switched off. Source after e2e_common.sh;
# the caller sets `lullbrook`, `hear_alarm` and `request_close`, and may set
# `in_locale` to a command prefix that runs the program in another locale.

in_locale=()

# The program's clock is the true one moved by an offset that libfaketime
# reads from a file at every look, so that the test sets it once the program
# is up, however long a busy machine took to start it: the program starts at
# 05:00:00, and its clock is moved forward to just before 06:30, as a clock
# set by hand moves. Its monotonic clock is left true, as such a move leaves
# it: the timers keep their periods, and the sound output, which takes a
# monotonic jump for a server that stopped answering, stays connected. The
# library is preloaded directly rather than through the faketime command, so
# that the pid kept is the program's own; the program has several threads
# (Qt, the mixer, the sound server's client), so it gets the thread-safe
# library.
faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')

# Where the recording has got to, in samples.
RecordedSamples() { RecordedFrames "$recording"; }
# Sleeps until $1 seconds after the program's clock was set, by the real clock.
SleepUntil() {
  sleep "$(awk -v from="$launched" -v after="$1" -v now="$(date +%s.%N)" \
    'BEGIN { wait = from + after - now; print (wait > 0 ? wait : 0) }')"
}

# Sets the program's clock to read $1 (a time of day on 2024-03-01, UTC) at
# the next whole second of the true clock, and notes that second as
# `launched`.
SetTheClock() {
  local next=$(($(date +%s) + 1))
  OffsetClock $(($(date -u -d "2024-03-01 $1" +%s) - next))
  launched=$next
}

# Starts the program with its clock at 05:00:00 UTC.
StartBeforeTheAlarm() {
  clock_file="$SOUND_SERVER_DIR/clock"
  SetTheClock 05:00:00
  StartProgram "${in_locale[@]}" env TZ=UTC LD_PRELOAD="$faketime_library" \
    FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$lullbrook"
}

# Moves the program's clock to $1 seconds (10 unless told, at most 59) before
# 06:30:00; SleepUntil counts from then.
MoveClockBeforeTheAlarm() { SetTheClock "06:29:$((60 - ${1:-10}))"; }

# AlarmButton of window $1, "Enable Alarm" or "ALARM": it fills the left half
# of the band at y 252..288 of the inner area.
ClickAlarmButton() { ClickControl "$1" alarm; }

# Launches the program, runs the command given (if any) with the window's id
# added, lets the alarm ring and switches it off while the sink is recorded,
# closes the program, and checks what was heard.
RingAndHear() {
  local window quiet_until beep_from beep_until quiet_from
  recording="$SOUND_SERVER_DIR/alarm.raw"
  StartBeforeTheAlarm
  window=$(WaitForWindow "Lullbrook Compact") || return 1
  if (($# > 0)); then "$@" "$window" || return 1; fi
  MoveClockBeforeTheAlarm 10
  StartSinkRecording "$recording" || return 1

  ClickAlarmButton "$window"        # "Enable Alarm", for the default 06:30
  SleepUntil 8
  quiet_until=$(RecordedSamples)    # about 06:29:58: the alarm waits in silence
  SleepUntil 12.5
  beep_from=$(RecordedSamples)      # about 06:30:02: ringing since 06:30:01
  SleepUntil 16
  beep_until=$(RecordedSamples)
  ClickAlarmButton "$window"        # "ALARM": switch it off
  sleep 0.3                         # what the mixer and the server still held
  quiet_from=$(RecordedSamples)
  sleep 2
  StopSinkRecording

  "$request_close" "$window" || return 1
  ExpectProgramEndsWithCodeZero || return 1
  "$hear_alarm" "$recording" "$quiet_until" "$beep_from" "$beep_until" "$quiet_from"
}
