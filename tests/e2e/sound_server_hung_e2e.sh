#!/usr/bin/env bash
# End to end: a sound server that stops answering (SIGSTOP, as a hung or
# starved server would) never holds the window. With row 1 playing, the close
# box still ends the program with code 0 within a few seconds; and a program
# started while the server does not answer soon says "No sound available"
# and ends with code 0 on its OK.
# With `replaced`, a server that hangs while the program reconnects holds
# nothing for good: with row 1 playing, the server is killed, a new one
# started and stopped at once, and then a fresh one takes the same socket
# (on PulseAudio the hung one lives on beside it; on PipeWire it is ended, as
# a restart of pipewire-pulse does, since it owns the sink);
# row 1 sounds again (the program answers within 2 s of the server's return;
# the test allows 10 s on a busy machine), and the close box ends the program
# with code 0.
# Usage: sound_server_hung_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN [replaced]
# SOUND_SERVER_KIND=pipewire runs it on a PipeWire session, where the hung
# server is pipewire-pulse.
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4 case=${5:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
ResumeServer() { [[ -z $SOUND_SERVER_PID ]] || kill -CONT "$SOUND_SERVER_PID" 2>/dev/null || true; }
trap 'ResumeServer; StopProgram; StopSoundServer; StopDisplay' EXIT

StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
PlayRowOneAt440Hz "$window"
HearWithin 10 "$expect_sound" tone 440

if [[ $case == replaced ]]; then
  echo "The server is killed, and the new one hangs while the program reconnects"
  KillSoundServer
  RestartSoundServer
  kill -STOP "$SOUND_SERVER_PID"
  sleep 3
  ExpectClockMoves "$window" "$grab_screen"
  echo "A fresh server on the same socket: row 1 sounds again"
  ReplaceHungSoundServer
  HearWithin 10 "$expect_sound" tone 440
  "$request_close" "$window"
  ExpectProgramEndsWithCodeZero
  exit 0
fi

echo "The server stops answering: the window still answers, and its close box ends the program"
kill -STOP "$SOUND_SERVER_PID"
ExpectClockMoves "$window" "$grab_screen"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero

echo "Started while the server does not answer: \"No sound available\", then code 0"
StartProgram "$lullbrook"
WaitForWindow "Lullbrook Compact" >/dev/null
box=$(WaitForWindow "Error")
xdotool windowfocus --sync "$box"
xdotool key Return
ExpectProgramEndsWithCodeZero
