#!/usr/bin/env bash
# Source this file to get an X display of our own: StartDisplay starts Xvfb on
# the first free display number and exports DISPLAY; StopDisplay stops that
# Xvfb, and only it, by its pid.

display_pid=""

StartDisplay() {
  local number
  for number in $(seq 90 160); do
    [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]] && continue
    Xvfb ":${number}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    local waited
    for waited in $(seq 1 50); do
      if [[ -e /tmp/.X11-unix/X${number} ]]; then
        export DISPLAY=":${number}"
        return 0
      fi
      kill -0 "$display_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Another user took the number between the check and the start.
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
  done
  echo "display.sh: no free display for Xvfb" >&2
  return 1
}

StopDisplay() {
  if [[ -n "$display_pid" ]]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
  fi
}
