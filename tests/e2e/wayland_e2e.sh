#!/usr/bin/env bash
# End to end on Wayland: the program under a headless Weston, with no X
# display to fall back on, run natively through Qt's Wayland plugin and driven
# through the accessibility bus (xdotool cannot reach a Wayland client). Its
# main window maps with the application's id, neither window can be resized
# (its least and greatest sizes are the same), the sliders' descriptions say
# where they stand in words, row 1 started with its PLAY button sounds in a
# private PulseAudio server and its PLAY is heard as checked, STOP silences it
# and unchecks PLAY, the Help window belongs with the main window
# (xdg_toplevel.set_parent), the About picture is a link whose action asks
# the desktop to open the maker's address, the Minimise button of the
# program's own title bar minimises the main window, and SIGTERM ends the
# program with code 0. Then, started again with a row playing, the
# program ends with code 0 and falls silent when the compositor dies.
# What the program asks of the compositor is read from its WAYLAND_DEBUG log.
# Usage: wayland_e2e.sh LULLBROOK EXPECT_SOUND
set -euo pipefail
lullbrook=$1 expect_sound=$2
here=$(dirname "$0")
source "$here/e2e_common.sh"
source "$here/../support/compositor.sh"
trap 'StopProgram; StopSoundServer; StopCompositor' EXIT

readonly app_id=org.lullbrook.Lullbrook

# Starts the program on the compositor, as a desktop would with a screen
# reader about; its requests to the compositor go to $wayland_log.
StartOnWayland() {
  wayland_log="$compositor_dir/client-$1.log"
  StartProgram env -u QT_QPA_PLATFORM WAYLAND_DEBUG=client QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    PATH="$compositor_dir:$PATH" "$lullbrook" 2>"$wayland_log"
}

# Prints the first match of the extended regular expression $1 in the log,
# waiting up to 10 s for it.
WaitForRequest() {
  local tries line
  for tries in $(seq 1 100); do
    line=$(grep -m1 -oE "$1" "$wayland_log" || true)
    if [[ -n $line ]]; then
      echo "$line"
      return 0
    fi
    sleep 0.1
  done
  echo "e2e: the program never asked the compositor for $1" >&2
  return 1
}

# Prints the number of the xdg_toplevel titled $1.
ToplevelTitled() {
  WaitForRequest "xdg_toplevel@[0-9]+\.set_title\(\"$1\"\)" | sed 's/^xdg_toplevel@\([0-9]*\).*/\1/'
}

# Fails unless the toplevel $1 asked for the same least and greatest size.
ExpectFixedSize() {
  local least greatest
  least=$(WaitForRequest "xdg_toplevel@$1\.set_min_size\([0-9]+, [0-9]+\)" | sed 's/.*(//')
  greatest=$(WaitForRequest "xdg_toplevel@$1\.set_max_size\([0-9]+, [0-9]+\)" | sed 's/.*(//')
  [[ $least == "$greatest" && $least != "0, 0)" ]] ||
    Fail "toplevel $1 can be resized: least size ($least, greatest size ($greatest"
}

# Does $2 (press by default; see accessible_control.py) with the control whose
# accessible name is $1, printing what it answers. The accessibility library
# gives up on its bus now and then while the machine is busy: tried three times.
Ask() {
  local tries
  for tries in 1 2 3; do
    /usr/bin/python3 "$here/accessible_control.py" "$program_pid" "$1" "${2:-press}" && return 0
    sleep 0.5
  done
  Fail "could not reach \"$1\" through the accessibility bus"
}
Press() { Ask "$1" press; }

# Fails unless asking $2 of the control named $1 answers $3.
ExpectAnswer() {
  local said
  said=$(Ask "$1" "$2")
  [[ $said == "$3" ]] || Fail "\"$1\" answers $2 with \"$said\", not \"$3\""
}

StartCompositor
StartAccessibilityBus
# A stand-in for the desktop's default handler notes what it is asked to open.
opened="$compositor_dir/opened"
cat >"$compositor_dir/xdg-open" <<HANDLER
#!/bin/sh
echo "\$*" >>"$opened"
HANDLER
chmod +x "$compositor_dir/xdg-open"
touch "$opened"
StartSoundServer

echo "The main window maps natively on Wayland, with the application's id"
StartOnWayland first
WaitForRequest "xdg_toplevel@[0-9]+\.set_app_id\(\"$app_id\"\)" >/dev/null
WaitForRequest "xdg_surface@[0-9]+\.ack_configure" >/dev/null
main=$(ToplevelTitled "Lullbrook Compact")
ExpectFixedSize "$main"

echo "A screen reader hears where the sliders stand, in words"
ExpectAnswer "Row 1 rate" description "44100 samples per second"
ExpectAnswer "Row 1 volume" description "volume 100"

echo "Row 1, started through the accessibility bus, sounds and is heard as checked;"
echo "STOP silences it and unchecks it"
ExpectAnswer "Row 1 play" checked unchecked
Press "Row 1 play"
sleep 1  # the brown noise is generated first
Hear "$expect_sound" sounding 0.1
ExpectAnswer "Row 1 play" checked checked
Press "Row 1 stop"
Hear "$expect_sound" silence
ExpectAnswer "Row 1 play" checked unchecked

echo "Help opens over the main window, as its child"
Press "Help and about"
help=$(ToplevelTitled "Help")
WaitForRequest "xdg_toplevel@$help\.set_parent\(xdg_toplevel@$main\)" >/dev/null
ExpectFixedSize "$help"

echo "The About picture is a link whose action opens the maker's address"
ExpectAnswer "About picture" link "link: Press, SetFocus"
Press "About picture"
for tries in $(seq 1 100); do
  [[ -s $opened ]] && break
  sleep 0.1
done
[[ $(cat "$opened") == https://www.lullbrook.org ]] ||
  Fail "the link asked the desktop to open \"$(cat "$opened")\""

echo "The main window's own title bar offers Minimise, which minimises it"
Press "Minimise"
WaitForRequest "xdg_toplevel@$main\.set_minimized\(\)" >/dev/null

echo "SIGTERM ends it with code 0"
kill -TERM "$program_pid"
ExpectProgramEndsWithCodeZero

echo "The compositor dies under a playing row: silence, and code 0"
StartOnWayland second
WaitForRequest "xdg_surface@[0-9]+\.ack_configure" >/dev/null
Press "Row 1 play"
sleep 1
Hear "$expect_sound" sounding 0.1
KillCompositor
ExpectProgramEndsWithCodeZero
Hear "$expect_sound" silence
