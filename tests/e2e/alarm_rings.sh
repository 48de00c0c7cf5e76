#!/usr/bin/env bash
# End to end: the real program on its own X display and PulseAudio server,
# with its clock set ten seconds before 06:30 by faketime once it is up. A click on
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
source "$here/alarm_steps.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

# Qt takes the locale from these variables by name, whether or not the
# system has it installed.
if [[ -n $locale ]]; then
  in_locale=(env -u LC_ALL -u LC_NUMERIC "LANG=$locale")
  digits=$("${in_locale[@]}" "$locale_digits")
  if [[ $digits == 6 ]]; then
    echo "e2e: Qt writes 6 as 6 under LANG=$locale, so the locale's own digits go untested" >&2
    exit 1
  fi
fi

StartDisplay
StartSoundServer
WithOneRetake RingAndHear
