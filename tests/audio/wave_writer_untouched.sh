#!/usr/bin/env bash
# Where no sound server answers and OpenAL Soft's settings choose its
# wave-file writer, the output refuses it: "no audio output" is said, and the
# file the settings name keeps its bytes.
# Usage: wave_writer_untouched.sh PLAY_SLOT_TONE
set -euo pipefail
play_slot_tone=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-wave.XXXXXX")
trap 'rm -rf "$folder"' EXIT
printf 'kept\n' >"$folder/out.wav"
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$folder/out.wav" >"$folder/alsoft.conf"
if PULSE_SERVER="unix:$folder/no-server" ALSOFT_CONF="$folder/alsoft.conf" \
  "$play_slot_tone" 1 2>"$folder/stderr"; then
  echo "the output opened OpenAL Soft's wave-file writer" >&2
  exit 1
fi
grep -q "no audio output could be opened" "$folder/stderr"
[[ $(cat "$folder/out.wav") == kept ]] || { echo "the wave file was written" >&2; exit 1; }
