#!/usr/bin/env bash
# End to end: the sound server goes away while all five rows play. The test
# kills its own PulseAudio at once, as a crash would. The program must live
# on with a working window: its clock keeps moving, STOP and PLAY still set
# their row's picture, HelpButton and the Help window's close box still open
# and close the Help window. Then a new server starts on the same socket, as
# after a restart: row 1, pressed again during the outage, sounds again by
# itself, with the program's memory within 10% of before; STOP gives silence,
# and the close box ends the program with code 0. The program answers a
# server's return within 2 s; the test waits up to 10 s for the tone, since a
# busy machine starts the server and the recorder late.
# Usage: sound_server_gone_e2e.sh LULLBROOK REQUEST_CLOSE GRAB_SCREEN EXPECT_SOUND
# SOUND_SERVER_KIND=pipewire runs it on a PipeWire session, all of whose
# servers are killed and started again.
set -euo pipefail
lullbrook=$1 request_close=$2 grab_screen=$3 expect_sound=$4
here=$(dirname "$0")
source "$here/e2e_common.sh"
faces=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-faces.XXXXXX")
trap 'StopProgram; StopSoundServer; StopDisplay; rm -rf "$faces"' EXIT

# Saves the picture on row 1's PLAY button as $1.png, with the pointer away
# from the button so that no hover shading mixes in. The 82 x 23 picture sits
# in the middle of the button: 82 x 22 pixels around its centre are grabbed.
GrabRowOneFace() {
  local centre
  centre=($(ControlCentre play 1))
  xdotool mousemove --window "$window" $(ControlCentre rate_caption)
  sleep 0.2
  "$grab_screen" "$faces/$1.png" "$window" $((centre[0] - 41)) $((centre[1] - 11)) 82 22
}

# Waits up to 15 s for row 1 to show face $1: presses queued behind the
# generation of other rows' noise are taken only once it is done, which on a
# busy machine takes seconds.
ExpectRowOneShows() {
  local tries
  for tries in $(seq 1 60); do
    GrabRowOneFace now
    cmp -s "$faces/$1.png" "$faces/now.png" && return 0
    sleep 0.05
  done
  echo "e2e: row 1 does not show $1" >&2
  exit 1
}

StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
# The window shows as soon as it is mapped, painted or not; its faces are
# taken once it is painted and its clock moves.
ExpectClockMoves "$window" "$grab_screen"
GrabRowOneFace PLAY
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440
kilobytes_before=$(ResidentKilobytes)
for row in 2 3 4 5; do ClickControl "$window" play "$row"; done
GrabRowOneFace PLAYING
cmp -s "$faces/PLAY.png" "$faces/PLAYING.png" && { echo "e2e: PLAY changed nothing" >&2; exit 1; }

echo "The sound server is killed while five rows play"
KillSoundServer
sleep 1
kill -0 "$program_pid"
ExpectClockMoves "$window" "$grab_screen"

echo "STOP and PLAY on row 1 still work"
ClickControl "$window" stop 1
ExpectRowOneShows PLAY
ClickControl "$window" play 1
ExpectRowOneShows PLAYING
ExpectClockMoves "$window" "$grab_screen"

echo "Help/About opens the Help window, its close box closes it"
ClickControl "$window" help
help=$(WaitForWindow "Help")
"$request_close" "$help"
WaitForNoWindow "Help"
ExpectClockMoves "$window" "$grab_screen"

echo "A new server on the same socket: row 1 sounds again by itself"
for row in 2 3 4 5; do ClickControl "$window" stop "$row"; done
RestartSoundServer
HearWithin 10 "$expect_sound" tone 440
kilobytes_after=$(ResidentKilobytes)
echo "resident memory: $kilobytes_before kB before, $kilobytes_after kB after"
((kilobytes_after * 10 <= kilobytes_before * 11)) || { echo "e2e: memory grew by over 10%" >&2; exit 1; }
ClickControl "$window" stop 1
Hear "$expect_sound" silence

echo "The close box ends the program with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
