#!/usr/bin/env bash
# Source this file to get a desktop of our own: StartDisplay [WxH] starts Xvfb
# on a free display number with a screen of that size (1024x768 unless told),
# exports DISPLAY, and gives the programs a runtime folder of their own in
# XDG_RUNTIME_DIR and a configuration folder of their own in XDG_CONFIG_HOME
# (where the program keeps its settings, and its autostart entry while an
# alarm is set: never the user's own); StopDisplay stops that Xvfb, and only
# it, by its pid, and removes the folder. StartWindowManager starts Openbox on
# it and waits until it has shown a window; StopWindowManager stops it, by its
# pid.

display_pid=""
display_dir=""
display_size=""

# Each try takes a random display number from a wide range far above the
# low numbers where desktops and servers that take the first free number
# crowd; a number already served makes Xvfb exit at once, and the next try
# takes another. Xvfb writes the number out once it accepts connections. A
# display that then does not answer stops the test with the server's own log.
StartDisplay() {
  local tries
  display_size=${1:-1024x768}
  display_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-desktop.XXXXXX")
  mkdir -m 700 "$display_dir/runtime" "$display_dir/config"
  export XDG_RUNTIME_DIR="$display_dir/runtime"
  export XDG_CONFIG_HOME="$display_dir/config"
  for tries in $(seq 1 10); do
    TryDisplay $((1000 + (RANDOM * 32768 + RANDOM) % 30000)) && return 0
  done
  echo "display.sh: Xvfb did not start or does not answer on ${DISPLAY:-no display}; its log:" >&2
  cat "$display_dir/xvfb.log" >&2
  StopDisplay
  return 1
}

# Starts Xvfb on display $1 and waits up to 30 s until it answers there.
# Without -noreset the server starts afresh whenever its last client leaves,
# and drops a client that connects at that moment: a program starting while
# xdotool or xdpyinfo just looked would find no display.
TryDisplay() {
  local number=$1 waited
  : >"$display_dir/number"
  Xvfb ":${number}" -displayfd 3 -screen 0 "${display_size}x24" -nolisten tcp -noreset \
    3>"$display_dir/number" >"$display_dir/xvfb.log" 2>&1 &
  display_pid=$!
  export DISPLAY=":${number}"
  for waited in $(seq 1 300); do
    [[ -s $display_dir/number ]] && xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$display_pid" 2>/dev/null || true
  wait "$display_pid" 2>/dev/null || true
  display_pid=""
  return 1
}

StopDisplay() {
  if [[ -n "$display_pid" ]]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
  fi
  if [[ -n "$display_dir" ]]; then
    rm -rf "$display_dir"
    display_dir=""
  fi
}

window_manager_pid=""
window_manager_probe="Window manager probe"

# Openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) before
# its start is over, and a window mapped in between is left unshown until
# Openbox next hears from the X server, which may be never. So once it has
# named itself, and so takes the windows' maps, it counts as started only when
# it has shown a probe window; while it has not, a property of the root window,
# which it listens to, is changed, so that it hears from the server.
StartWindowManager() {
  local tries probe_pid shown=1
  openbox --sm-disable >/dev/null 2>&1 &
  window_manager_pid=$!
  for tries in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xmessage -title "$window_manager_probe" probe >/dev/null 2>&1 &
  probe_pid=$!
  for tries in $(seq 1 300); do
    xprop -root -f _LULLBROOK_TEST_NUDGE 32c -set _LULLBROOK_TEST_NUDGE "$tries" 2>/dev/null
    if xdotool search --onlyvisible --name "^$window_manager_probe\$" >/dev/null 2>&1; then
      shown=0
      break
    fi
    sleep 0.1
  done
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  ((shown == 0)) || echo "display.sh: the window manager did not start" >&2
  return $shown
}

StopWindowManager() {
  if [[ -n $window_manager_pid ]]; then
    kill "$window_manager_pid" 2>/dev/null || true
    wait "$window_manager_pid" 2>/dev/null || true
    window_manager_pid=""
  fi
}
