#!/usr/bin/env bash
# End to end on private session and system buses, with python3-dbusmock's
# logind on the system bus and no desktop portal: the real program holds a
# block on sleep only while a row plays or the alarm is set, and answers
# playerctl as the player "lullbrook": Playing, with the program as artist and
# its installed icon as art; a pause to silence, a stop to silence showing
# Stopped, and after each a play that brings the same row back. The program
# runs from a copy laid out as an installed one, bin/ beside share/icons.
# Usage: keep_awake_and_media_keys_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
follower_pid=""
StopFollower() {
  if [[ -n $follower_pid ]]; then
    kill "$follower_pid" 2>/dev/null || true
    wait "$follower_pid" 2>/dev/null || true
    follower_pid=""
  fi
}
trap 'StopFollower; StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

PlayerStatus() { playerctl -p lullbrook status 2>/dev/null || true; }
# Waits up to 10 s until playerctl reports status $1 for the player.
WaitForStatus() { WaitUntilPrints "$1" PlayerStatus; }

StartBuses
StartDisplay
StartSoundServer
installed="$buses_dir/prefix"
icon="$installed/share/icons/hicolor/256x256/apps/org.lullbrook.Lullbrook.png"
mkdir -p "$installed/bin" "$(dirname "$icon")"
cp "$lullbrook" "$installed/bin/lullbrook"
cp "$here/../../assets/icons/hicolor/256x256/apps/org.lullbrook.Lullbrook.png" "$icon"
StartMainWindow "$installed/bin/lullbrook"

echo "At rest: no block on sleep, and the player is there, stopped"
WaitForSleepBlocks ""
WaitForStatus Stopped
playerctl -l | grep -qx lullbrook
[[ $(playerctl -p lullbrook metadata xesam:title 2>/dev/null || true) == "" ]]
for name_and_value in "Identity:Lullbrook Compact" "DesktopEntry:org.lullbrook.Lullbrook"; do
  value=$(gdbus call --session --dest org.mpris.MediaPlayer2.lullbrook \
    --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get \
    org.mpris.MediaPlayer2 "${name_and_value%%:*}")
  [[ $value == "(<'${name_and_value#*:}'>,)" ]] || {
    echo "e2e: the player's ${name_and_value%%:*} is $value" >&2
    exit 1
  }
done
# What an applet hears of each change, through the player's PropertiesChanged.
playerctl -p lullbrook --follow status >"$buses_dir/followed" 2>/dev/null &
follower_pid=$!
sleep 0.5

echo "PLAY on row 1: the 440 Hz tone, a block on sleep, and the player Playing it"
PlayRowOneAt440Hz "$window"
WaitForSleepBlocks "Lullbrook Compact, Playing sounds, block"
WaitForStatus Playing
for key_and_value in "xesam:title=440 Hz" "xesam:artist=Lullbrook Compact" \
  "mpris:artUrl=file://$(realpath "$icon")"; do
  value=$(playerctl -p lullbrook metadata "${key_and_value%%=*}")
  [[ $value == "${key_and_value#*=}" ]] || {
    echo "e2e: the player's ${key_and_value%%=*} is $value" >&2
    exit 1
  }
done
Hear "$expect_sound" tone 440

echo "playerctl pause: silence, no block, Paused"
playerctl -p lullbrook pause
WaitForStatus Paused
WaitForSleepBlocks ""
Hear "$expect_sound" silence

echo "playerctl play: the same row again"
playerctl -p lullbrook play
WaitForStatus Playing
WaitForSleepBlocks "Lullbrook Compact, Playing sounds, block"
Hear "$expect_sound" tone 440

echo "playerctl stop: silence, no block, Stopped; playerctl play: the same row again"
playerctl -p lullbrook stop
WaitForStatus Stopped
WaitForSleepBlocks ""
Hear "$expect_sound" silence
playerctl -p lullbrook play
WaitForStatus Playing
Hear "$expect_sound" tone 440

echo "STOP: the block goes, the player is Stopped"
ClickControl "$window" stop 1
WaitForSleepBlocks ""
WaitForStatus Stopped

echo "An applet following the player heard every change as it came"
StopFollower
# Repeated lines (a change of title alone) are folded.
[[ $(uniq "$buses_dir/followed" | tr '\n' ' ') == "Stopped Playing Paused Playing Stopped Playing Stopped " ]] || {
  echo "e2e: the follower heard: $(tr '\n' ' ' <"$buses_dir/followed")" >&2
  exit 1
}

echo "Enable Alarm: a block for the alarm; Disable Alarm: gone"
ClickControl "$window" alarm
WaitForSleepBlocks "Lullbrook Compact, Alarm set for 06:30, block"
ClickControl "$window" alarm
WaitForSleepBlocks ""

echo "Close box: the program ends with code 0, and leaves the bus"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
! playerctl -l 2>/dev/null | grep -qx lullbrook
