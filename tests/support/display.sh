#!/usr/bin/env bash
# Source this file to get a desktop of our own: StartDisplay starts Xvfb on a
# free display number, exports DISPLAY, and gives the programs a runtime
# folder of their own in XDG_RUNTIME_DIR; StopDisplay stops that Xvfb, and
# only it, by its pid, and removes the folder.

display_pid=""
display_dir=""

# Xvfb picks the number itself: it takes the first one whose sockets it can
# create, so scripts started at the same moment never end up sharing a server,
# and it writes the number out once it accepts connections. A display that
# then does not answer stops the test with the server's own log.
StartDisplay() {
  local number waited
  display_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-desktop.XXXXXX")
  mkdir -m 700 "$display_dir/runtime"
  export XDG_RUNTIME_DIR="$display_dir/runtime"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_dir/number" \
    >"$display_dir/xvfb.log" 2>&1 &
  display_pid=$!
  for waited in $(seq 1 300); do
    number=$(cat "$display_dir/number")
    if [[ $number =~ ^[0-9]+$ ]]; then
      export DISPLAY=":${number}"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "display.sh: Xvfb did not start or does not answer on ${DISPLAY:-no display}; its log:" >&2
  cat "$display_dir/xvfb.log" >&2
  StopDisplay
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
