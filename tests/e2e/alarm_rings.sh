#!/usr/bin/env bash
# End to end: the real program on its own X display and PulseAudio server,
# with its clock started ten seconds before 06:30 by faketime. A click on
# "Enable Alarm" sets the alarm for the default 06:30; the beep must be heard
# from 06:30:01 and stop at the next click, and closing the window then ends
# the program with code 0.
# Given a locale and the locale_digits tool, the program runs in that locale,
# which must write numbers in digits of its own script.
# Usage: alarm_rings.sh LULLBROOK HEAR_ALARM REQUEST_CLOSE [LOCALE LOCALE_DIGITS]
set -euo pipefail
lullbrook=$1 hear_alarm=$2 request_close=$3 locale=${4:-} locale_digits=${5:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; stop_sound_server; StopDisplay' EXIT

# Where the recording has got to, in samples.
RecordedSamples() { echo $(($(stat -c %s "$recording") / 2)); }
# Sleeps until $1 seconds after the launch, by the real clock.
SleepUntil() {
  sleep "$(awk -v from="$launched" -v after="$1" -v now="$(date +%s.%N)" \
    'BEGIN { wait = from + after - now; print (wait > 0 ? wait : 0) }')"
}

# Qt takes the locale from these variables by name, whether or not the
# system has it installed.
in_locale=()
if [[ -n $locale ]]; then
  in_locale=(env -u LC_ALL -u LC_NUMERIC "LANG=$locale")
  digits=$("${in_locale[@]}" "$locale_digits")
  if [[ $digits == 6 ]]; then
    echo "e2e: Qt writes 6 as 6 under LANG=$locale, so the locale's own digits go untested" >&2
    exit 1
  fi
fi

# The program's clock starts at 06:29:50 and runs at its true pace. Its
# monotonic clock moves by the same offset, so timers keep their periods. The
# library is preloaded directly rather than through the faketime command, so
# that the pid kept is the program's own; the program has several threads (Qt,
# the mixer, the sound server's client), so it gets the thread-safe library.
faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')

# Launches the program, lets the alarm ring and switches it off while the sink
# is recorded, closes the program, and checks what was heard.
RingAndHear() {
  local window quiet_until beep_from beep_until quiet_from
  recording="$SOUND_SERVER_DIR/alarm.raw"
  start_sink_recording "$recording" || return 1
  launched=$(date +%s.%N)
  StartProgram "${in_locale[@]}" env TZ=UTC FAKETIME="@2024-03-01 06:29:50" \
    LD_PRELOAD="$faketime_library" "$lullbrook"
  window=$(WaitForWindow "Lullbrook Compact") || return 1

  # AlarmButton fills the left half of the band at y 252..288 of the inner area.
  ClickControl "$window" alarm      # "Enable Alarm", for the default 06:30
  SleepUntil 8
  quiet_until=$(RecordedSamples)    # about 06:29:58: the alarm waits in silence
  SleepUntil 12.5
  beep_from=$(RecordedSamples)      # about 06:30:02: ringing since 06:30:01
  SleepUntil 16
  beep_until=$(RecordedSamples)
  ClickControl "$window" alarm      # "ALARM": switch it off
  sleep 0.3                         # what the mixer and the server still held
  quiet_from=$(RecordedSamples)
  sleep 2
  stop_sink_recording

  "$request_close" "$window" || return 1
  ExpectProgramEndsWithCodeZero || return 1
  "$hear_alarm" "$recording" "$quiet_until" "$beep_from" "$beep_until" "$quiet_from"
}

StartDisplay
start_sound_server
with_one_retake RingAndHear
