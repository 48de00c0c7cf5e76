#!/usr/bin/env bash
# Source this file to get a Wayland desktop of our own, without a screen, and
# the accessibility bus that drives programs on it:
#   StartCompositor         starts a headless Weston on a socket in a runtime
#                           folder of its own; exports WAYLAND_DISPLAY and
#                           XDG_RUNTIME_DIR, and unsets DISPLAY
#   KillCompositor          ends that Weston at once, as a crash would
#   StartAccessibilityBus   starts a private session bus, the accessibility
#                           bus launcher and the registry on it; exports
#                           DBUS_SESSION_BUS_ADDRESS
#   StopCompositor          stops all of these, and only them, by their pids,
#                           and removes the folder
# Callers set `trap StopCompositor EXIT` so that a failing test cleans up.

compositor_dir=""
compositor_pid=""
session_bus_pid=""
bus_launcher_pid=""
registry_pid=""

# Waits up to 10 s for a command to succeed.
compositor_wait_for() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

StartCompositor() {
  compositor_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-wayland.XXXXXX")
  mkdir -m 700 "$compositor_dir/runtime"
  export XDG_RUNTIME_DIR="$compositor_dir/runtime"
  export WAYLAND_DISPLAY=lullbrook-wayland
  unset DISPLAY
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --log="$compositor_dir/weston.log" </dev/null >/dev/null 2>&1 &
  compositor_pid=$!
  if ! compositor_wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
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
  compositor_wait_for gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetId || { echo "compositor: no session bus" >&2; return 1; }
  /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null \
    >"$compositor_dir/bus-launcher.log" 2>&1 &
  bus_launcher_pid=$!
  compositor_wait_for gdbus call --session -d org.a11y.Bus -o /org/a11y/bus \
    -m org.a11y.Bus.GetAddress || { echo "compositor: no accessibility bus" >&2; return 1; }
  /usr/libexec/at-spi2-registryd </dev/null >"$compositor_dir/registry.log" 2>&1 &
  registry_pid=$!
}

# Ends one process started here, politely first.
compositor_end() {
  local pid=$1 tries
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for ((tries = 0; tries < 30; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

StopCompositor() {
  compositor_end "$registry_pid"
  compositor_end "$bus_launcher_pid"  # takes its accessibility bus with it
  compositor_end "$session_bus_pid"
  compositor_end "$compositor_pid"
  registry_pid="" bus_launcher_pid="" session_bus_pid="" compositor_pid=""
  if [[ -n $compositor_dir ]]; then
    rm -rf "$compositor_dir"
    compositor_dir=""
  fi
}
