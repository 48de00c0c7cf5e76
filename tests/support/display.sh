#!/usr/bin/env bash
# Source this file to get an X display of our own: StartDisplay [WxH] starts
# Xvfb on a free display number (1024x768 unless told) and exports DISPLAY; StopDisplay stops that Xvfb, and
# only it, by its pid.

display_pid=""

# Xvfb picks the number itself: it takes the first one whose lock file it can
# create, so scripts started at the same moment never end up sharing a server,
# and it writes the number out once it accepts connections.
StartDisplay() {
  local size=${1:-1024x768} number_file number waited
  number_file=$(mktemp "${TMPDIR:-/tmp}/lullbrook-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  display_pid=$!
  for waited in $(seq 1 100); do
    number=$(cat "$number_file")
    if [[ $number =~ ^[0-9]+$ ]]; then
      rm -f "$number_file"
      export DISPLAY=":${number}"
      return 0
    fi
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  StopDisplay
  echo "display.sh: Xvfb did not start" >&2
  return 1
}

StopDisplay() {
  if [[ -n "$display_pid" ]]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
  fi
}
