#!/usr/bin/env bash
# End to end: a system bus that takes connections and never answers, and no
# desktop portal on the session bus. PLAY asks for a block on sleep that
# nobody grants; the window must go on as if nothing were asked: the tone
# sounds, the media player answers at once, the clock moves, STOP works.
# Given "session", the session bus is the one stopped (SIGSTOP) before the
# program starts: the program says it starts without the accessibility
# bridge, which would wait on that bus, and the clock moves, PLAY sounds and
# STOP works all the same.
# Usage: hung_bus_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN [session]
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4 hung=${5:-system}
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

# Fails when the player does not answer within 3 s, as a held window would not.
# Asked with gdbus: playerctl looks for players on the system bus too, and
# would wait on the hung one itself.
ExpectStatusAtOnce() {
  local status
  status=$(gdbus call --session --timeout 3 --dest org.mpris.MediaPlayer2.lullbrook \
    --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get \
    org.mpris.MediaPlayer2.Player PlaybackStatus 2>/dev/null | tr -dc 'A-Za-z' || true)
  if [[ $status != "$1" ]]; then
    echo "e2e: the player answered \"$status\" within 3 s, not \"$1\"" >&2
    return 1
  fi
}

StartBuses
StartDisplay
StartSoundServer

if [[ $hung == session ]]; then
  HangSessionBus
  said="$buses_dir/said.txt"
  StartMainWindow "$lullbrook" 2>"$said"
  grep -q "starting without the accessibility bridge" "$said" ||
    Fail "the program did not say it starts without the accessibility bridge"
  echo "With the session bus stopped: the clock moves, PLAY sounds, STOP silences"
  ExpectClockMoves "$window" "$grab_screen"
  PlayRowOneAt440Hz "$window"
  Hear "$expect_sound" tone 440
  ClickControl "$window" stop 1
  Hear "$expect_sound" silence
  "$request_close" "$window"
  ExpectProgramEndsWithCodeZero
  exit 0
fi

MuteSystemBus
StartMainWindow "$lullbrook"

echo "PLAY on row 1 with the system bus hung: the tone, and the window answers"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440
for second in 1 2 3 4; do
  ExpectStatusAtOnce Playing
  sleep 1
done
ExpectClockMoves "$window" "$grab_screen"

echo "STOP: silence, and still answering"
ClickControl "$window" stop 1
Hear "$expect_sound" silence
ExpectStatusAtOnce Stopped

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
