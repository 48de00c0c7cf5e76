#!/usr/bin/env bash
# End to end on Wayland's title bar: the program under Weston shown as a
# window on our own X display, so that xdotool gives Weston pointer and keys.
# Weston, like GNOME's compositor, leaves the title bar to the program, and Qt
# 6.4's own shows a maximise button on the window of fixed size. Weston's
# screen is one pixel taller than the main window with its title bar, so that
# Weston places the window at the top left corner, and a maximised window
# would be one pixel taller than the window can be: Weston drops a program
# that answers a maximised state with another size. A press on the title
# bar's maximise button, and Weston's own keys for maximising (Super+Shift+M)
# and for full screen (Super+Shift+F), each leave the program running, its
# window at its size in the normal state; SIGTERM then ends it with code 0.
# What the program asks of the compositor is read from its WAYLAND_DEBUG log.
# Usage: wayland_title_bar_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/compositor.sh"
trap 'StopProgram; StopSoundServer; StopCompositor; StopDisplay' EXIT

# The main window's inner size, and the frame of Qt 6.4's title bar around it.
readonly inner_width=590 inner_height=314 frame_sides=3 title_bar=30
readonly outer_width=$((inner_width + 2 * frame_sides))
readonly outer_height=$((inner_height + title_bar + frame_sides))
# Qt's title bar draws its maximise button 18 pixels wide, 8 + 18 + 5 pixels
# in from the right, in the middle of the title bar.
readonly maximise_x=$((outer_width - 8 - 18 - 5 - 9)) maximise_y=$((title_bar / 2))

Fail() {
  echo "e2e: $*" >&2
  exit 1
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

StartDisplay
StartSoundServer
StartCompositorInWindow "$outer_width" "$((outer_height + 1))"
weston_window=$(xwininfo -root -children | awk '/"Weston Compositor/ {print $1; exit}')
[[ -n $weston_window ]] || Fail "Weston shows no window on the X display"
log="$compositor_dir/client.log"
StartProgram env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$lullbrook" 2>"$log"
SoundServerWaitFor grep -q 'wl_surface@[0-9]*\.commit' "$log"
sleep 1

echo "The title bar's maximise button leaves the program running at its size"
xdotool mousemove --window "$weston_window" "$maximise_x" "$maximise_y" click 1
SoundServerWaitFor grep -q 'set_maximized()' "$log" ||
  Fail "the press did not reach the maximise button"
ExpectRunningAtItsSize

echo "Weston's keys for maximising (Super+Shift+M) and for full screen (Super+Shift+F)"
echo "each leave it running at its size in the normal state"
xdotool mousemove --window "$weston_window" "$((outer_width / 2))" "$((outer_height / 2))"
for keys in super+shift+m super+shift+f; do
  PressWestonKeys "$keys"
  ExpectRunningAtItsSize
done

echo "SIGTERM ends it with code 0"
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero
