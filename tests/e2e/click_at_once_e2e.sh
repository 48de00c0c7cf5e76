#!/usr/bin/env bash
# End to end: a PLAY clicked the moment the window is on the screen is not
# lost. The window now shows before the sound and the buses are set up, so a
# person may click before the program can play anything; the click must wait
# and take effect then. Three starts, on private buses and a PulseAudio null
# sink as on a desktop: each time row 1's PLAY (brown noise) is clicked as
# soon as xdotool sees the window, and the row is heard within 10 s; the
# close box then ends the program with code 0.
# Usage: click_at_once_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

# Prints the id of the program's window the moment it is visible.
WindowAtOnce() {
  local tries id
  for tries in $(seq 1 2000); do
    id=$(xdotool search --onlyvisible --name '^Lullbrook Compact$' 2>/dev/null | head -1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.005
  done
  return 1
}

StartBuses
StartDisplay
StartSoundServer
for start in 1 2 3; do
  echo "Start $start: PLAY on row 1 as soon as the window shows"
  StartProgram "$lullbrook"
  window=$(WindowAtOnce) || Fail "no window within 10 s"
  xdotool mousemove --window "$window" $(ControlCentre play 1) click 1
  HearWithin 10 "$expect_sound" sounding 0.1 || Fail "start $start: the early PLAY was lost"
  "$request_close" "$window"
  ExpectProgramEndsWithCodeZero || Fail "start $start: the close box did not end it with code 0"
done
