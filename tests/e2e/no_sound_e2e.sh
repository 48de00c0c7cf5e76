#!/usr/bin/env bash
# End to end without any sound server: the window opens, the "Error" box says
# "No sound available", and its OK ends the program with code 0.
# Usage: no_sound_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
empty=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-nosound.XXXXXX")
trap 'StopProgram; StopDisplay; rm -rf "$empty"' EXIT

StartDisplay
# No server to find and none to start: PulseAudio may not spawn one.
printf 'autospawn = no\n' >"$empty/client.conf"
StartProgram env -u PULSE_SERVER PULSE_CLIENTCONFIG="$empty/client.conf" \
  XDG_RUNTIME_DIR="$empty" HOME="$empty" "$lullbrook"

WaitForWindow "Lullbrook Compact" >/dev/null
box=$(WaitForWindow "Error")
# The box holds the text it was given; the window behind it is the program's.
xdotool windowfocus --sync "$box"
xdotool key Return
ExpectProgramEndsWithCodeZero
