#!/usr/bin/env bash
# End to end: the program's sound as a desktop's sound settings meet it, on a
# private PulseAudio server with two null sinks. The stream carries the
# program's name and icon, follows the default output when it changes, can be
# moved with pactl, plays one row at its written level, and five rows of brown
# noise at volume 100 together never reach full scale.
# Usage: sound_on_desktop_e2e.sh LULLBROOK EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopSoundServer; StopDisplay' EXIT
other_sink=lullbrook_other

# Checks that the program's stream carries the property $1 with value $2.
ExpectStreamProperty() {
  pactl list sink-inputs | grep -qF "$1 = \"$2\"" || Fail "the stream has no $1 \"$2\""
}

StartDisplay
StartSoundServer
pactl load-module module-null-sink sink_name=$other_sink >/dev/null
StartMainWindow env -u PULSE_PROP -u PULSE_PROP_OVERRIDE "$lullbrook"

echo "Row 1 alone: the 440 Hz tone at its written level, 28000"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440
Hear "$expect_sound" peak 28000 2

echo "The stream is named after the program and carries its icon"
ExpectStreamProperty application.name "Lullbrook Compact"
ExpectStreamProperty application.icon_name org.lullbrook.Lullbrook

echo "A new default output: the tone follows it there"
pactl set-default-sink $other_sink
sleep 0.5
SOUND_SINK=$other_sink Hear "$expect_sound" tone 440
Hear "$expect_sound" silence

echo "Moved back with pactl: the tone is heard on the first output again"
stream=$(pactl list short sink-inputs | awk '{print $1; exit}')
pactl move-sink-input "$stream" "$SOUND_SINK"
sleep 0.5
Hear "$expect_sound" tone 440
SOUND_SINK=$other_sink Hear "$expect_sound" silence
pactl set-default-sink "$SOUND_SINK"

echo "Five rows of brown noise at volume 100: loud, and not one sample at full scale"
ClickControl "$window" stop 1
for row in 1 2 3 4 5; do
  ChooseEntry "$window" $row 1
  ClickControl "$window" play "$row"
done
# Each press generates 100 s of noise before the next is taken.
sleep 3
Hear "$expect_sound" unclipped

echo "The close box ends the program with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
