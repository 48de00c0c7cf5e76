#!/usr/bin/env bash
# End to end on the Help/About window of the real program under Xvfb. A
# stand-in for the desktop's default handler (xdg-open, first on PATH) notes
# every address it is asked to open and then holds on until the test lets it
# go, so a program that waited for it would stop answering. Checks: the window
# is titled "Help" with an 800 x 400 inner area; each click on the picture
# opens the maker's address once, also after reopening, and so does Enter
# once Tab has taken the keyboard focus to it from the text; a click on the
# background below the picture opens nothing; HelpButton closes and reopens
# the window while the handler still runs; closing the main window while the
# Help window is open ends the program with code 0 and takes both windows away.
# Usage: help_window_e2e.sh LULLBROOK REQUEST_CLOSE GRAB_SCREEN [SCREENSHOT.png]
set -euo pipefail
lullbrook=$1 request_close=$2 grab_screen=$3 screenshot=${4:-}
here=$(dirname "$0")
source "$here/e2e_common.sh"
handler_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-handler.XXXXXX")
# Letting the stand-ins go ends them; they also give up by themselves after 20 s.
ReleaseHandlers() { touch "$handler_dir/release"; }
trap 'ReleaseHandlers; StopProgram; StopSoundServer; StopDisplay; rm -rf "$handler_dir"' EXIT

cat >"$handler_dir/xdg-open" <<HANDLER
#!/bin/sh
echo "\$*" >>"$handler_dir/opened"
for tick in \$(seq 1 200); do
  [ -e "$handler_dir/release" ] && exit 0
  sleep 0.1
done
HANDLER
chmod +x "$handler_dir/xdg-open"
touch "$handler_dir/opened"

# Waits up to 10 s until the handler was asked $1 times in all, and checks
# that every request named the maker's address.
ExpectOpened() {
  local count=$1 tries
  for tries in $(seq 1 100); do
    (($(wc -l <"$handler_dir/opened") >= count)) && break
    sleep 0.1
  done
  sleep 0.5  # a second request from one click would have arrived by now
  if (($(wc -l <"$handler_dir/opened") != count)) ||
    grep -qv '^https://www\.lullbrook\.org$' "$handler_dir/opened"; then
    echo "e2e: expected $count requests for the maker's address, the handler got:" >&2
    cat "$handler_dir/opened" >&2
    return 1
  fi
}

InnerSize() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

StartDisplay
StartSoundServer
StartProgram env PATH="$handler_dir:$PATH" "$lullbrook"
main=$(WaitForWindow "Lullbrook Compact")
sleep 0.5

echo "HelpButton opens the Help window"
ClickControl "$main" help
help=$(WaitForWindow "Help")
size=$(InnerSize "$help")
[[ $size == 800x400 ]] || { echo "e2e: the Help window's inner area is $size" >&2; exit 1; }
sleep 0.5
[[ -z $screenshot ]] || "$grab_screen" "$screenshot" "$help"

echo "A click on the background below the picture opens nothing"
ClickControl "$help" help_background
ExpectOpened 0

echo "From the keyboard, Tab takes the focus from the text to the picture, and Enter"
echo "opens the maker's address once"
xdotool key Tab
sleep 0.3
xdotool key Return
ExpectOpened 1

echo "A click on the picture opens the maker's address once"
ClickControl "$help" about_picture
ExpectOpened 2

echo "With the handler still running, HelpButton closes and reopens the window"
xdotool windowraise "$main"
ClickControl "$main" help
WaitForNoWindow "Help"
ClickControl "$main" help
help=$(WaitForWindow "Help")
sleep 0.3

echo "Reopened, each click on the picture still opens the address once"
ClickControl "$help" about_picture
ExpectOpened 3
ReleaseHandlers

echo "Closing the main window with the Help window open ends the program with code 0"
"$request_close" "$main"
ExpectProgramEndsWithCodeZero
WaitForNoWindow "Help"
