#!/usr/bin/env bash
# End to end without any sound server: the window opens, the "Error" box says
# "No sound available", and its OK ends the program with code 0. The sound
# libraries probed on the way (libpulse, OpenAL Soft, alsa-lib) write nothing
# to standard error: the box says it all.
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
  XDG_RUNTIME_DIR="$empty" HOME="$empty" "$lullbrook" 2>"$empty/stderr"

WaitForWindow "Lullbrook Compact" >/dev/null
box=$(WaitForWindow "Error")
# The box holds the text it was given; the window behind it is the program's.
xdotool windowfocus --sync "$box"
xdotool key Return
ExpectProgramEndsWithCodeZero
if grep -E "ALSA lib|AL lib|snd_|pulse" "$empty/stderr"; then
  echo "e2e: the sound libraries wrote the lines above to standard error" >&2
  exit 1
fi
