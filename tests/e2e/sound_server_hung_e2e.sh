#!/usr/bin/env bash
# End to end: a sound server that stops answering (SIGSTOP, as a hung or
# starved server would) never holds the window. With row 1 playing, the close
# box still ends the program with code 0 within a few seconds; and a program
# started while the server does not answer soon says "No sound available"
# and ends with code 0 on its OK.
# Usage: sound_server_hung_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4
here=$(dirname "$0")
source "$here/e2e_common.sh"
ResumeServer() { [[ -z $SOUND_SERVER_PID ]] || kill -CONT "$SOUND_SERVER_PID" 2>/dev/null || true; }
trap 'ResumeServer; StopProgram; stop_sound_server; StopDisplay' EXIT

StartDisplay
start_sound_server
StartMainWindow "$lullbrook"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440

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
