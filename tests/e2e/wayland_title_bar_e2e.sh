#!/usr/bin/env bash
# End to end on Wayland's title bar: the program under Weston shown as a
# window on our own X display, so that xdotool gives Weston pointer and keys.
# Weston, like GNOME's compositor, leaves the title bar to the program, and the
# program draws its own on its windows and message boxes, where Qt 6.4's
# would offer to maximise a window of fixed size: no window of the program's
# is framed by Qt's title bar (each window's geometry is its fixed size, where
# Qt's bar would add its frame around it). A drag on the bar moves the window,
# a double click does not maximise it, the minimise button minimises it, and
# the close button asks to close as the desktop's would: with the alarm set,
# "Keep the alarm?" comes up, itself with the program's title bar, and without,
# the program ends with code 0. Weston's screen is one pixel taller than the
# main window with its title bar, so that Weston places the window at the top
# left corner, and a maximised window would be one pixel taller than the
# window can be: Weston drops a program that answers a maximised state with
# another size. Weston's own keys for maximising (Super+Shift+M) and for full
# screen (Super+Shift+F) each leave the program running, its window at its
# size in the normal state; SIGTERM then ends it with code 0.
# What the program asks of the compositor is read from its WAYLAND_DEBUG log.
# Usage: wayland_title_bar_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/compositor.sh"
trap 'StopProgram; StopSoundServer; StopCompositor; StopDisplay' EXIT

# The main window's inner size, and the program's title bar and border
# around it.
readonly inner_width=590 inner_height=314 border=3 title_bar=30
readonly outer_width=$((inner_width + 2 * border))
readonly outer_height=$((inner_height + title_bar + border))
# The title bar's buttons are 18 pixels wide: close 8 pixels in from the
# right, minimise 5 pixels left of it, both in the middle of the bar.
readonly close_x=$((outer_width - 8 - 9)) minimise_x=$((outer_width - 8 - 18 - 5 - 9))
readonly button_y=$((title_bar / 2))

# Clicks at a point of the main window, title bar included, in Weston's
# window on the X display.
ClickWindow() { ClickAt "$weston_window" "$1" "$2"; }
# Clicks control $1 of the main window's inner area (ControlBox).
ClickInside() {
  local centre
  centre=($(ControlCentre "$1"))
  ClickWindow "$((centre[0] + border))" "$((centre[1] + title_bar))"
}

# Fails unless the program still runs, has not been told of a protocol error,
# and its window last asked for the normal state at its fixed size.
ExpectRunningAtItsSize() {
  sleep 2
  kill -0 "$program_pid" 2>/dev/null || Fail "the program ended: $(grep -m1 error "$log" || true)"
  ! grep -q 'wl_display@1\.error' "$log" || Fail "$(grep -m1 'wl_display@1\.error' "$log")"
  local size
  size=$(grep -oE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' "$log" | tail -1)
  [[ $size == "set_window_geometry(0, 0, $outer_width, $outer_height)" ]] ||
    Fail "the window's last geometry is $size"
  local state
  state=$(grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+' "$log" | tail -1)
  [[ $state == *"configure(0, 0" ]] || Fail "Weston last configured the window as in $state)"
}

# Fails if any window's geometry is other than its fixed size: Qt's title
# bar would frame it.
ExpectNoFramesOfQts() {
  local size
  while read -r size; do
    grep -q "set_window_geometry(0, 0, $size)" "$log" ||
      Fail "a window of fixed size $size has the geometry $(grep -oE 'set_window_geometry\([^)]*\)' "$log" | sort -u | tr '\n' ' ')"
  done < <(grep -oE 'set_min_size\([0-9]+, [0-9]+\)' "$log" | sed 's/.*(\(.*\))/\1/' | sort -u)
}

# How often the program asked for $1 (an extended regular expression).
Asked() { grep -cE "$1" "$log" || true; }
AskedMoreThan() { (($(Asked "$1") > $2)); }

# How often Weston has configured the window at the size of the whole screen,
# as it does for a maximised or full-screen window.
ConfiguredWhole() { grep -c "configure($outer_width, $((outer_height + 1)), " "$log" || true; }
ConfiguredWholeMoreThan() { (($(ConfiguredWhole) > $1)); }

# Presses Weston's keys $1 for the window and checks that Weston configured
# it at the size of the whole screen.
PressWestonKeys() {
  local before
  before=$(ConfiguredWhole)
  xdotool key "$1"
  SoundServerWaitFor ConfiguredWholeMoreThan "$before" || Fail "Weston did not answer $1"
}

# Starts the program on Weston, its requests logged, and waits for its frame.
StartOnWeston() {
  log="$compositor_dir/client-$1.log"
  StartProgram env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$lullbrook" 2>"$log"
  SoundServerWaitFor grep -q 'wl_surface@[0-9]*\.commit' "$log"
  sleep 1
}

StartDisplay
StartSoundServer
StartCompositorInWindow "$outer_width" "$((outer_height + 1))"
weston_window=$(xwininfo -root -children | awk '/"Weston Compositor/ {print $1; exit}')
[[ -n $weston_window ]] || Fail "Weston shows no window on the X display"
StartOnWeston first

echo "The main window has the program's title bar, not Qt's"
ExpectRunningAtItsSize
ExpectNoFramesOfQts

echo "A drag on the title bar moves the window"
xdotool mousemove --window "$weston_window" "$((outer_width / 2))" "$button_y" mousedown 1 \
  mousemove_relative 20 20 mouseup 1
SoundServerWaitFor grep -qE 'xdg_toplevel@[0-9]+\.move\(' "$log" || Fail "the drag asked for no move"

echo "A double click on the title bar leaves the window at its size"
xdotool mousemove --window "$weston_window" "$((outer_width / 2))" "$button_y" click --repeat 2 1
ExpectRunningAtItsSize
[[ $(Asked 'set_maximized') == 0 ]] || Fail "the program asked to be maximised"

echo "Weston's keys for maximising (Super+Shift+M) and for full screen (Super+Shift+F)"
echo "each leave it running at its size in the normal state"
xdotool mousemove --window "$weston_window" "$((outer_width / 2))" "$((outer_height / 2))"
for keys in super+shift+m super+shift+f; do
  PressWestonKeys "$keys"
  ExpectRunningAtItsSize
done

echo "The minimise button minimises the window"
ClickWindow "$minimise_x" "$button_y"
SoundServerWaitFor grep -q 'set_minimized()' "$log" || Fail "the press asked for no minimising"

echo "SIGTERM ends it with code 0"
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "With the alarm set, the close button asks first, in a box with the program's title bar"
StartOnWeston second
ClickInside alarm
ClickWindow "$close_x" "$button_y"
SoundServerWaitFor grep -q 'set_title("Keep the alarm?")' "$log" || Fail "no box came up"
sleep 1
ExpectNoFramesOfQts
xdotool key Escape
ClickInside alarm

echo "Without it, the close button ends the program with code 0"
ClickWindow "$close_x" "$button_y"
ExpectProgramEndsWithCodeZero
