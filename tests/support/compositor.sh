#!/usr/bin/env bash
# Source this file to get a Wayland desktop of our own, without a screen, and
# the accessibility bus that drives programs on it:
#   StartCompositor         starts a headless Weston on a socket in a runtime
#                           folder of its own; exports WAYLAND_DISPLAY and
#                           XDG_RUNTIME_DIR, and unsets DISPLAY
#   StartCompositorInWindow WIDTH HEIGHT
#                           starts Weston instead as a window of that size on
#                           the X display (display.sh), without a panel, so
#                           that xdotool gives it pointer and keys; exports
#                           WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and keeps
#                           DISPLAY
#   KillCompositor          ends that Weston at once, as a crash would
#   StartAccessibilityBus   starts a private session bus, the accessibility
#                           bus launcher and the registry on it; exports
#                           DBUS_SESSION_BUS_ADDRESS
#   StopCompositor          stops all of these, and only them, by their pids,
#                           and removes the folder
# Callers set `trap StopCompositor EXIT` so that a failing test cleans up.
# Waits and stops as sound_server.sh does, with its helpers: source that first
# (e2e_common.sh brings it).

compositor_dir=""
compositor_pid=""
session_bus_pid=""
bus_launcher_pid=""
registry_pid=""

StartCompositor() {
  unset DISPLAY
  RunCompositor --backend=headless-backend.so
}

StartCompositorInWindow() {
  RunCompositor --backend=x11-backend.so --use-pixman --width="$1" --height="$2"
}

# Runs Weston with the options given, in a runtime folder of its own and with
# a configuration of our own (no panel, whatever the machine's weston.ini
# says), and waits for its socket.
RunCompositor() {
  compositor_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-wayland.XXXXXX")
  mkdir -m 700 "$compositor_dir/runtime" "$compositor_dir/config"
  export XDG_RUNTIME_DIR="$compositor_dir/runtime"
  # The program keeps its settings there, never in the user's own folder.
  export XDG_CONFIG_HOME="$compositor_dir/config"
  export WAYLAND_DISPLAY=lullbrook-wayland
  printf '[shell]\npanel-position=none\n' >"$compositor_dir/weston.ini"
  weston "$@" --config="$compositor_dir/weston.ini" --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --log="$compositor_dir/weston.log" \
    </dev/null >/dev/null 2>&1 &
  compositor_pid=$!
  if ! SoundServerWaitFor test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
    echo "compositor: Weston did not start; its log:" >&2
    cat "$compositor_dir/weston.log" >&2 || true
    return 1
  fi
}

KillCompositor() {
  if [[ -n $compositor_pid ]]; then
    kill -KILL "$compositor_pid" 2>/dev/null || true
    wait "$compositor_pid" 2>/dev/null || true
    compositor_pid=""
  fi
}

# The registry is started here rather than by the accessibility bus, so that
# its pid is known and it can be stopped with the rest.
StartAccessibilityBus() {
  dbus-daemon --session --address="unix:path=$compositor_dir/session-bus" --nofork \
    --nopidfile </dev/null >"$compositor_dir/session-bus.log" 2>&1 &
  session_bus_pid=$!
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$compositor_dir/session-bus"
  SoundServerWaitFor gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetId || { echo "compositor: no session bus" >&2; return 1; }
  /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null \
    >"$compositor_dir/bus-launcher.log" 2>&1 &
  bus_launcher_pid=$!
  SoundServerWaitFor gdbus call --session -d org.a11y.Bus -o /org/a11y/bus \
    -m org.a11y.Bus.GetAddress || { echo "compositor: no accessibility bus" >&2; return 1; }
  /usr/libexec/at-spi2-registryd </dev/null >"$compositor_dir/registry.log" 2>&1 &
  registry_pid=$!
}

StopCompositor() {
  local pid
  # The bus launcher takes its accessibility bus with it.
  for pid in "$registry_pid" "$bus_launcher_pid" "$session_bus_pid" "$compositor_pid"; do
    [[ -z $pid ]] || SoundServerEnd "$pid"
  done
  registry_pid="" bus_launcher_pid="" session_bus_pid="" compositor_pid=""
  if [[ -n $compositor_dir ]]; then
    rm -rf "$compositor_dir"
    compositor_dir=""
  fi
}
