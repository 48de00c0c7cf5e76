#!/usr/bin/env bash
# End to end under a window manager that draws a title bar (Openbox): the
# outer frame of MainWindow, and of the Help window, sits at half the room
# the screen leaves, measured from the frame extents the window manager
# publishes, to within a pixel. The Help window belongs with the main window
# (WM_TRANSIENT_FOR), which the window manager would rather centre it on.
# Usage: window_frame_e2e.sh LULLBROOK REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 request_close=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
trap 'StopProgram; StopWindowManager; StopSoundServer; StopDisplay' EXIT

# Checks that the frame around window $1 is centred on the 1024 x 768 screen.
# Gives the window manager up to 5 s to frame it and the program to centre it.
ExpectFrameCentred() {
  local window=$1 tries extents left right top bottom x y width height outer_w outer_h
  local want_x want_y got_x got_y
  for tries in $(seq 1 50); do
    sleep 0.1
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)
    [[ $extents =~ [0-9] ]] || continue
    IFS=', ' read -r left right top bottom <<<"$extents"
    eval "$(xwininfo -id "$window" | awk -F: '
      /Absolute upper-left X/ {print "x=" $2+0} /Absolute upper-left Y/ {print "y=" $2+0}
      /Width/ {print "width=" $2+0} /Height/ {print "height=" $2+0}')"
    outer_w=$((width + left + right)) outer_h=$((height + top + bottom))
    want_x=$(((1024 - outer_w) / 2)) want_y=$(((768 - outer_h) / 2))
    got_x=$((x - left)) got_y=$((y - top))
    if ((top > 0 && (got_x - want_x) ** 2 <= 1 && (got_y - want_y) ** 2 <= 1)); then
      echo "frame ${outer_w}x${outer_h} at ($got_x, $got_y), title bar $top px"
      return 0
    fi
  done
  echo "e2e: frame ${outer_w:-?}x${outer_h:-?} (extents ${extents:-none}) at" \
    "(${got_x:-?}, ${got_y:-?}), not at ($want_x, $want_y)" >&2
  return 1
}

StartDisplay
StartWindowManager
StartSoundServer
StartProgram "$lullbrook"
window=$(WaitForWindow "Lullbrook Compact")
ExpectFrameCentred "$window"

ClickControl "$window" help
help=$(WaitForWindow "Help")
ExpectFrameCentred "$help"
owner=$(xprop -id "$help" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*$' || true)
if ((owner != window)); then
  echo "e2e: the Help window's transient parent is ${owner:-none}, not the main window $window" >&2
  exit 1
fi

"$request_close" "$window"
ExpectProgramEndsWithCodeZero
