#!/usr/bin/env bash
# Bursts of PLAY clicks on brown noise, on the real program under Xvfb and
# PulseAudio. Clicks of one button that pile up behind a long handler count
# once, so a burst must never leave a backlog behind it:
# - 300 clicks at 20 a second on row 1 (its clock keeps moving meanwhile),
#   then STOP: the sink is silent from 1 s after the STOP click on;
# - 5,000 clicks as fast as xdotool sends them on the five rows in turn, then
#   the close box: the program ends, with code 0, within 4 s.
# Without the merging, a busy machine took 6 s for that STOP and minutes for
# that close. The bounds are generous because the machine may be loaded: the
# STOP waits for at most one brown noise generation still running (40 to
# 150 ms) and the sound already handed to the sound server, and the close for
# at most one generation per row; each bound is well above that and well
# below what a backlog costs. The measured figures are printed.
# Usage: click_burst_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE GRAB_SCREEN
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3 grab_screen=$4
here=$(dirname "$0")
source "$here/e2e_common.sh"
burst_pid=""
trap '[[ -z $burst_pid ]] || kill "$burst_pid" 2>/dev/null; StopProgram; StopSoundServer; StopDisplay' EXIT

StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"

# Every row starts on "Generate Brown Noise"; PLAY is at x 280, STOP at 380.
echo "300 PLAY clicks at 20 a second on row 1"
xdotool mousemove --window "$window" $(ControlCentre play 1) click --repeat 300 --delay 50 1 &
burst_pid=$!
sleep 2
ExpectClockMoves "$window" "$grab_screen"
wait "$burst_pid"
burst_pid=""
stop_clicked=$(NowMs)
xdotool mousemove --window "$window" $(ControlCentre stop 1) click 1
recording="$SOUND_SERVER_DIR/after_stop.raw"
sleep 1
StartSinkRecording "$recording"
sleep 1
StopSinkRecording
"$expect_sound" "$recording" silence
echo "STOP clicked $(($(NowMs) - stop_clicked)) ms ago; silent from 1 s after it"

echo "5,000 PLAY clicks on the five rows in turn"
sent=$(NowMs)
ClickPlayOnTheRowsInTurn "$window" 5000
echo "sent in $(($(NowMs) - sent)) ms"
kill -0 "$program_pid"

closed=$(NowMs)
"$request_close" "$window"
ended=true
WaitForProgramEnd 4 || ended=false
echo "the close box ended the program after $(($(NowMs) - closed)) ms"
if ! $ended; then
  echo "e2e: the program was still running 4 s after the close box" >&2
  exit 1
fi
ExpectProgramEndsWithCodeZero
