#!/usr/bin/env bash
# End to end on a private session bus: the player "lullbrook" answers by
# D-Bus's rules (a table of wrong calls and the error each gets, none of
# which changes what plays), and a burst of 1,000 and then 1,001 PlayPause
# calls over five brown-noise rows is handled as the one request it adds up
# to, while the clock goes on: Playing after the even burst, Paused after the
# odd one, each within 10 s of its last call.
# Usage: media_player_rules_e2e.sh LULLBROOK REQUEST_CLOSE GRAB_SCREEN
set -euo pipefail
lullbrook=$1 request_close=$2 grab_screen=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/buses.sh"
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT

player=(--session --dest org.mpris.MediaPlayer2.lullbrook --object-path /org/mpris/MediaPlayer2)
properties=org.freedesktop.DBus.Properties
root=org.mpris.MediaPlayer2
control=org.mpris.MediaPlayer2.Player

PlayerStatus() { playerctl -p lullbrook status 2>/dev/null || true; }
WaitForStatus() { WaitUntilPrints "$1" PlayerStatus; }

# Calls METHOD with ARGS... and fails unless the answer is the D-Bus error
# ERROR: ExpectError ERROR METHOD ARGS...
ExpectError() {
  local error=$1 answer
  shift
  answer=$(gdbus call "${player[@]}" --method "$@" 2>&1 || true)
  [[ $answer == *"org.freedesktop.DBus.Error.$error"* ]] ||
    Fail "$* answered \"$answer\", not $error"
}

# Sends PlayPause $1 times at once, without waiting for the answers.
SendPlayPause() { /usr/bin/python3 "$here/../support/play_pause_burst.py" send "$1"; }

StartBuses
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
WaitForStatus Playing

echo "Wrong calls get the error D-Bus names for them, and change nothing"
ExpectError UnknownInterface org.example.Elsewhere.Pause
ExpectError UnknownMethod "$control.Fly"
ExpectError UnknownMethod "$control.Quit"
ExpectError UnknownMethod "$root.Pause"
ExpectError UnknownMethod "$properties.Fly"
ExpectError UnknownInterface "$properties.GetAll" org.example.Elsewhere
ExpectError UnknownInterface "$properties.Get" org.example.Elsewhere PlaybackStatus
ExpectError UnknownProperty "$properties.Get" "$control" Shuffle
ExpectError UnknownProperty "$properties.Set" "$control" Shuffle "<true>"
ExpectError PropertyReadOnly "$properties.Set" "$control" PlaybackStatus "<'Paused'>"
ExpectError PropertyReadOnly "$properties.Set" "$root" Identity "<'Other'>"
ExpectError InvalidArgs "$properties.Set" "$control" Volume "<'loud'>"
ExpectError InvalidArgs "$properties.Set" "$control" Volume "<1>"
ExpectError UnknownProperty "$properties.Set" "$control" LoopStatus "<'Track'>"
[[ $(PlayerStatus) == Playing ]] || Fail "a wrong call changed the status to $(PlayerStatus)"
gdbus introspect "${player[@]}" | grep -q "interface $control" ||
  Fail "the player does not describe itself to introspection"

echo "1,000 PlayPause calls: still Playing, and the clock goes on"
SendPlayPause 1000
ExpectClockMoves "$window" "$grab_screen"
WaitForStatus Playing
echo "1,001 PlayPause calls: Paused"
SendPlayPause 1001
ExpectClockMoves "$window" "$grab_screen"
WaitForStatus Paused

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
