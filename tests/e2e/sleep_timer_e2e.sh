#!/usr/bin/env bash
# End to end: the sleep timer on the real program, whose clocks libfaketime
# reads from a file that the test moves forward: the wall clock, and with it
# the time that passes, which the timer measures (as after a suspend). Row 1 plays the 440 Hz tone; Shift+F10
# opens the clock's menu and its first entry sets 15 minutes, which the
# player's title then names ("440 Hz — stops at 07:32"). Ten minutes
# later the tone still sounds and a block on sleep is held; sixteen minutes
# later the row has stopped, the block is gone and the player is Stopped.
# Usage: sleep_timer_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

# The program has several threads (Qt, the mixer, the sound server's client),
# so it gets the thread-safe library, preloaded directly so that the pid kept
# is the program's own.
faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so')

StartBuses
StartDisplay
StartSoundServer
clock_file="$buses_dir/faketime"
OffsetClock 0
StartMainWindow env LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$clock_file" \
  FAKETIME_NO_CACHE=1 "$lullbrook"

echo "PLAY on row 1, then the clock's menu by Shift+F10: 15 minutes"
PlayRowOneAt440Hz "$window"
WaitForSleepBlocks "Lullbrook Compact, Playing sounds, block"
xdotool windowfocus --sync "$window"
stops_at_before=$(date -d '+15 min' +%H:%M)
xdotool key shift+F10
WaitForPopup
xdotool key Down Return
sleep 0.5
stops_at_after=$(date -d '+15 min' +%H:%M)
Hear "$expect_sound" tone 440
title=$(playerctl -p lullbrook metadata xesam:title)
[[ $title == "440 Hz — stops at $stops_at_before" || $title == "440 Hz — stops at $stops_at_after" ]] || {
  echo "e2e: the player's title is \"$title\", not stopping at $stops_at_before" >&2
  exit 1
}

echo "Ten minutes later: still sounding, still kept awake"
OffsetClock 600
sleep 1.5
# The sound output may take the jump for a server that went quiet, and
# connect again.
HearWithin 10 "$expect_sound" tone 440
WaitForSleepBlocks "Lullbrook Compact, Playing sounds, block"

echo "Sixteen minutes later: silent, no block on sleep, the player Stopped"
OffsetClock 960
WaitForSleepBlocks ""
Hear "$expect_sound" silence
[[ $(playerctl -p lullbrook status) == Stopped ]]

echo "Close box: the program ends with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
