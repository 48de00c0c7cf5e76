#!/usr/bin/env bash
# End to end: the display goes away under the program while row 1 plays. The
# X server drops the program's connection (xdotool windowkill), then, in a
# second run, the X server itself dies: each time the program falls silent
# and ends with code 0, as on every other path, where Qt alone would end it
# with code 1. (wayland_e2e does the same with a dying Wayland compositor.)
# Usage: display_gone_e2e.sh LULLBROOK EXPECT_SOUND
set -euo pipefail
lullbrook=$1 expect_sound=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT

StartPlaying() {
  StartMainWindow "$lullbrook"
  PlayRowOneAt440Hz "$window"
  Hear "$expect_sound" tone 440
}

StartDisplay
StartSoundServer

echo "The X server drops the program's connection"
StartPlaying
xdotool windowkill "$window"
ExpectProgramEndsWithCodeZero
Hear "$expect_sound" silence

echo "The X server dies"
StartPlaying
kill -KILL "$display_pid"
ExpectProgramEndsWithCodeZero
Hear "$expect_sound" silence
