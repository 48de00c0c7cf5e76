#!/usr/bin/env bash
# End to end on the real program as desktops unlike the test machine show it.
# Under a dark GTK theme (Qt's gtk3 platform theme with Adwaita:dark) the PLAY
# and STOP buttons show their pictures unscaled with words that read at 4.5:1
# or better. At a scale factor of 2 the window is twice as large in device
# pixels and its buttons show the pictures drawn at twice the size, unscaled.
# Either way a close request ends the program with code 0. Given two file
# names, it saves both windows as screenshots.
# Usage: dark_and_dense_e2e.sh LULLBROOK REQUEST_CLOSE GRAB_SCREEN ASSETS_DIR [DARK.png DENSE.png]
set -euo pipefail
lullbrook=$1 request_close=$2 grab_screen=$3 assets=$4 dark_shot=${5:-} dense_shot=${6:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-dark-dense.XXXXXX")
trap 'StopProgram; StopSoundServer; StopDisplay; rm -rf "$work"' EXIT

# The picture is on row 1's button $3 of the window, whose box is ControlBox's
# times the scale factor $4, unscaled, and its words read at 4.5:1 or better.
ExpectLegiblePicture() {
  local window=$1 picture=$2 button=$3 scale=$4 box found contrast
  box=($(ControlBox "$button" 1)) || Fail "no button $button"
  "$grab_screen" "$work/button.png" "$window" $((box[0] * scale)) $((box[1] * scale)) \
    $((box[2] * scale)) $((box[3] * scale))
  found=$(/usr/bin/python3 "$here/picture_on_screen.py" "$work/button.png" "$picture") ||
    Fail "$(basename "$picture") is not shown unscaled on its button"
  contrast=${found##* }
  echo "$(basename "$picture"): $found"
  awk -v c="$contrast" 'BEGIN { exit !(c >= 4.5) }' ||
    Fail "the words of $(basename "$picture") read at only $contrast:1"
}

EndWithCloseRequest() {
  "$request_close" "$1"
  ExpectProgramEndsWithCodeZero
}

StartDisplay 1600x900
StartSoundServer

echo "A dark theme: the words on PLAY and STOP stay legible"
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark StartProgram "$lullbrook"
window=$(WaitForWindow "Lullbrook Compact")
sleep 0.5
first_list=($(ControlBox chooser 1))
"$grab_screen" "$work/dark.png" "$window" "${first_list[0]}" "${first_list[1]}" 40 10
face=$(/usr/bin/python3 -c 'import sys; from PIL import Image; print(sum(Image.open(sys.argv[1]).convert("L").getdata()) // 400)' "$work/dark.png")
echo "grey level of the first sound list: $face"
((face < 128)) || Fail "the gtk3 theme did not make the window dark (grey level $face)"
ExpectLegiblePicture "$window" "$assets/play.ico" play 1
ExpectLegiblePicture "$window" "$assets/stop.ico" stop 1
[[ -z $dark_shot ]] || "$grab_screen" "$dark_shot" "$window"
EndWithCloseRequest "$window"

echo "Scale factor 2: twice the device pixels, and the pictures drawn for them"
# A display of its own: Xvfb resets when its last client leaves, and a program
# started during that reset would find no display.
StopDisplay
StartDisplay 1600x900
QT_SCALE_FACTOR=2 StartProgram "$lullbrook"
window=$(WaitForWindow "Lullbrook Compact")
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[[ $size == 1180x628 ]] || Fail "the window is $size device pixels, not twice 590x314"
ExpectLegiblePicture "$window" "$assets/play@2x.ico" play 2
ExpectLegiblePicture "$window" "$assets/stop@2x.ico" stop 2
[[ -z $dense_shot ]] || "$grab_screen" "$dense_shot" "$window"
EndWithCloseRequest "$window"
