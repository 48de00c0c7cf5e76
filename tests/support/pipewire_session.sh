# A private PipeWire session for end-to-end tests, as a GNOME desktop on
# Debian runs it: pipewire, the WirePlumber session manager and
# pipewire-pulse, which serves the PulseAudio protocol, on a D-Bus session bus
# of their own, with runtime, state and configuration folders of their own.
# A null sink made through pipewire-pulse is the default output.
#
# sound_server.sh sources this file when SOUND_SERVER_KIND=pipewire and the
# functions below then stand in for its PulseAudio ones, under the same
# names; recording and the rest are shared. SOUND_SERVER_PID is
# pipewire-pulse, the process that answers the programs under test.
# WirePlumber keeps the stream settings it saves in $SOUND_SERVER_DIR/state.

PIPEWIRE_PID=
WIREPLUMBER_PID=
PIPEWIRE_SESSION_STARTED=
SESSION_BUS_PID=

# The graph runs at the sink's rate (44100 unless SOUND_SINK_RATE says
# otherwise), so that the sink is what the PulseAudio server's would be.
WritePipewireRate() {
  local rate=${SOUND_SINK_RATE:-44100}
  mkdir -p "$SOUND_SERVER_DIR/config/pipewire/pipewire.conf.d"
  cat >"$SOUND_SERVER_DIR/config/pipewire/pipewire.conf.d/rate.conf" <<EOF
context.properties = {
  default.clock.rate = $rate
  default.clock.allowed-rates = [ $rate ]
}
EOF
}

# WirePlumber leaves the machine's sound cards, cameras and Bluetooth alone:
# the session plays only to its null sink, beside any other session.
WriteWireplumberConfig() {
  local config="$SOUND_SERVER_DIR/config/wireplumber"
  mkdir -p "$config/main.lua.d" "$config/bluetooth.lua.d"
  cat >"$config/main.lua.d/60-no-devices.lua" <<'EOF'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
EOF
  echo "bluez_monitor.enabled = false" >"$config/bluetooth.lua.d/60-no-devices.lua"
}

StartSoundServer() {
  SOUND_SERVER_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-pipewire.XXXXXX")
  mkdir -p "$SOUND_SERVER_DIR/runtime" "$SOUND_SERVER_DIR/state" "$SOUND_SERVER_DIR/home"
  chmod 700 "$SOUND_SERVER_DIR/runtime"
  WritePipewireRate
  WriteWireplumberConfig
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$SOUND_SERVER_DIR/bus" \
    </dev/null >"$SOUND_SERVER_DIR/dbus.log" 2>&1 &
  SESSION_BUS_PID=$!
  if ! SoundServerWaitFor test -S "$SOUND_SERVER_DIR/bus"; then
    echo "sound_server: the session bus did not start" >&2
    return 1
  fi
  export PULSE_SERVER="unix:$SOUND_SERVER_DIR/runtime/pulse/native"
  RestartSoundServer
}

# Starts one program of the session in the background, in the session's
# private folders and on its private bus; its pid (env execs it) is in
# PIPEWIRE_SESSION_STARTED.
StartInPipewireSession() {
  local name=$1
  env HOME="$SOUND_SERVER_DIR/home" XDG_RUNTIME_DIR="$SOUND_SERVER_DIR/runtime" \
    XDG_STATE_HOME="$SOUND_SERVER_DIR/state" XDG_CONFIG_HOME="$SOUND_SERVER_DIR/config" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$SOUND_SERVER_DIR/bus" \
    "$name" </dev/null >>"$SOUND_SERVER_DIR/$name.log" 2>&1 &
  PIPEWIRE_SESSION_STARTED=$!
}

RestartSoundServer() {
  StartInPipewireSession pipewire
  PIPEWIRE_PID=$PIPEWIRE_SESSION_STARTED
  # WirePlumber gives up at once where pipewire does not answer yet.
  SoundServerWaitFor env XDG_RUNTIME_DIR="$SOUND_SERVER_DIR/runtime" \
    timeout 2 pw-cli info 0
  StartInPipewireSession wireplumber
  WIREPLUMBER_PID=$PIPEWIRE_SESSION_STARTED
  StartInPipewireSession pipewire-pulse
  SOUND_SERVER_PID=$PIPEWIRE_SESSION_STARTED
  if ! SoundServerWaitFor pactl info || ! MakePipewireSink; then
    echo "sound_server: the PipeWire session did not start; its logs:" >&2
    tail -n 20 "$SOUND_SERVER_DIR"/*.log >&2 || true
    return 1
  fi
}

# The null sink, made the default output once WirePlumber has linked it in.
MakePipewireSink() {
  pactl load-module module-null-sink \
    "sink_name=$SOUND_SINK rate=${SOUND_SINK_RATE:-44100}" >/dev/null || return 1
  SoundServerWaitFor pactl set-default-sink "$SOUND_SINK" || return 1
  SoundServerWaitFor PipewireDefaultSinkIsOurs
}

PipewireDefaultSinkIsOurs() {
  [[ $(pactl get-default-sink) == "$SOUND_SINK" ]]
}

# Ends the session's servers at once, as a crash would; the bus lives on.
KillSoundServer() {
  local pid
  StopSinkRecording
  for pid in "$SOUND_SERVER_PID" "$WIREPLUMBER_PID" "$PIPEWIRE_PID"; do
    SoundServerKill "$pid"
  done
  SOUND_SERVER_PID= WIREPLUMBER_PID= PIPEWIRE_PID=
}

# After kill -STOP "$SOUND_SERVER_PID": ends the hung pipewire-pulse, as a
# restart of its service does, and starts a fresh one on the same socket,
# which makes the null sink anew; pipewire and WirePlumber live on. A stopped
# pipewire-pulse left alive would stay a client of pipewire, owning the sink
# and whatever streams it had made in the graph every other client shares.
ReplaceHungSoundServer() {
  HUNG_SOUND_SERVER_PID=$SOUND_SERVER_PID
  EndHungSoundServer
  rm -f "$SOUND_SERVER_DIR/runtime/pulse/native"
  StartInPipewireSession pipewire-pulse
  SOUND_SERVER_PID=$PIPEWIRE_SESSION_STARTED
  SoundServerWaitFor pactl info && MakePipewireSink
}

StopSoundServer() {
  local pid
  StopSinkRecording
  EndHungSoundServer
  for pid in "$SOUND_SERVER_PID" "$WIREPLUMBER_PID" "$PIPEWIRE_PID" "$SESSION_BUS_PID"; do
    [[ -z $pid ]] || SoundServerEnd "$pid"
  done
  SOUND_SERVER_PID= WIREPLUMBER_PID= PIPEWIRE_PID= SESSION_BUS_PID=
  if [[ -n $SOUND_SERVER_DIR ]]; then
    rm -rf "$SOUND_SERVER_DIR"
    SOUND_SERVER_DIR=
  fi
  unset PULSE_SERVER
}

# Waits up to 5 s until WirePlumber has saved a stream setting that matches
# the grep pattern $1, as it does a moment after a change made in a mixer.
WaitForSavedStreamSetting() {
  SoundServerWaitFor grep -q -- "$1" "$SOUND_SERVER_DIR/state/wireplumber/restore-stream"
}
