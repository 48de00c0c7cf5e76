# A private PulseAudio server for end-to-end tests: a null sink that plays to
# nowhere, whose monitor can be recorded. Everything lives in a temporary
# folder of its own, and only the processes started here are stopped.
#
# Source this file, then:
#   StartSoundServer           exports PULSE_SERVER for the programs under test;
#                              SOUND_SINK_RATE=48000 runs the sink at that rate
#   RestartSoundServer         after KillSoundServer: a new server on the same socket
#   StartSinkRecording FILE    records the sink as raw 16-bit stereo at 44100
#   RecordedFrames FILE        how many frames the recording holds so far
#   StopSinkRecording
#   RecordSinkWhile FILE COMMAND...   records the sink while COMMAND runs
#   KillSoundServer            ends the server at once, as a crash would
#   ReplaceHungSoundServer     after kill -STOP "$SOUND_SERVER_PID": a fresh
#                              server on the same socket beside the hung one
#   StopSoundServer            also stops a recording still running
#   WithOneRetake COMMAND...   runs COMMAND again once when it exits 3
# Callers set `trap StopSoundServer EXIT` so that a failing test cleans up.
# With SOUND_SERVER_KIND=pipewire set before sourcing, the server is a private
# PipeWire session instead (pipewire_session.sh), under the same functions.
#
# The recording is stereo and its readers take the left channel: a mono
# recording would be the channels' mix, which pipewire-pulse forms as their
# sum, doubling every level, where PulseAudio forms their mean.

SOUND_SINK=lullbrook_test
SOUND_SERVER_DIR=
SOUND_SERVER_PID=
SINK_RECORDER_PID=
HUNG_SOUND_SERVER_PID=
SINK_RECORDING_CHANNELS=2

# Waits up to five seconds for a command to succeed.
SoundServerWaitFor() {
  local tries
  for ((tries = 0; tries < 50; tries++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

StartSoundServer() {
  SOUND_SERVER_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-sound.XXXXXX")
  mkdir -p "$SOUND_SERVER_DIR/runtime/pulse" "$SOUND_SERVER_DIR/home"
  chmod 700 "$SOUND_SERVER_DIR/runtime"
  export PULSE_SERVER="unix:$SOUND_SERVER_DIR/native"
  RestartSoundServer
}

RestartSoundServer() {
  local sink_options="sink_name=$SOUND_SINK${SOUND_SINK_RATE:+ rate=$SOUND_SINK_RATE}"
  # As root PulseAudio warns that it is meant for a user session; a server of
  # its own with anonymous access on a private socket is what a test wants.
  # It gets no session bus, where it would claim a name that a second server
  # beside a hung one could not have.
  HOME="$SOUND_SERVER_DIR/home" XDG_RUNTIME_DIR="$SOUND_SERVER_DIR/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$SOUND_SERVER_DIR/no-bus" \
    PULSE_RUNTIME_PATH="$SOUND_SERVER_DIR/runtime/pulse" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -n \
    --load="module-null-sink $sink_options" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$SOUND_SERVER_DIR/native" \
    --log-target="file:$SOUND_SERVER_DIR/pulseaudio.log" </dev/null >/dev/null 2>&1 &
  SOUND_SERVER_PID=$!
  if ! SoundServerWaitFor pactl info; then
    echo "sound_server: PulseAudio did not start; its log:" >&2
    cat "$SOUND_SERVER_DIR/pulseaudio.log" >&2 || true
    return 1
  fi
}

StartSinkRecording() {
  local file=$1
  : >"$file"
  parec -d "$SOUND_SINK.monitor" --format=s16le --rate=44100 \
    --channels="$SINK_RECORDING_CHANNELS" --latency-msec=20 >"$file" 2>/dev/null &
  SINK_RECORDER_PID=$!
  # The monitor delivers silence as soon as the recording runs.
  if ! SoundServerWaitFor test -s "$file"; then
    echo "sound_server: parec recorded nothing" >&2
    return 1
  fi
}

RecordedFrames() {
  echo $(($(stat -c %s "$1") / (2 * SINK_RECORDING_CHANNELS)))
}

# Ends one process started here, politely first.
SoundServerEnd() {
  local pid=$1 tries
  kill "$pid" 2>/dev/null || return 0
  for ((tries = 0; tries < 30; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

StopSinkRecording() {
  if [[ -n $SINK_RECORDER_PID ]]; then
    SoundServerEnd "$SINK_RECORDER_PID"
    SINK_RECORDER_PID=
  fi
}

RecordSinkWhile() {
  local file=$1
  shift
  StartSinkRecording "$file" || return 1
  "$@" || return 1
  StopSinkRecording
}

# Ends process $1 (if any) at once, stopped or not, as a crash would.
SoundServerKill() {
  [[ -n $1 ]] || return 0
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

KillSoundServer() {
  StopSinkRecording
  SoundServerKill "$SOUND_SERVER_PID"
  SOUND_SERVER_PID=
}

# After kill -STOP "$SOUND_SERVER_PID": leaves the hung server as it is, with
# whatever connections it holds, and starts a fresh one on the same socket, as
# a user who starts the sound server again does.
ReplaceHungSoundServer() {
  HUNG_SOUND_SERVER_PID=$SOUND_SERVER_PID
  rm -f "$SOUND_SERVER_DIR/native"
  RestartSoundServer
}

EndHungSoundServer() {
  SoundServerKill "$HUNG_SOUND_SERVER_PID"
  HUNG_SOUND_SERVER_PID=
}

StopSoundServer() {
  StopSinkRecording
  EndHungSoundServer
  if [[ -n $SOUND_SERVER_PID ]]; then
    SoundServerEnd "$SOUND_SERVER_PID"
    SOUND_SERVER_PID=
  fi
  if [[ -n $SOUND_SERVER_DIR ]]; then
    rm -rf "$SOUND_SERVER_DIR"
    SOUND_SERVER_DIR=
  fi
  unset PULSE_SERVER
}

# A checker of a recording exits 3 when the recording failed the check while
# showing a dropout: a run of exact zeros inside the sound, which the server
# leaves where a client on a busy machine delivered late (pipewire-pulse, which
# resamples, leaves a run of near-silence). Such a recording
# says nothing of the program, so COMMAND, which records and checks, runs once
# more; a fault that is really there fails the second take too.
WithOneRetake() {
  local code=0
  "$@" || code=$?
  if ((code == 3)); then
    echo "sound_server: the recording had a dropout (exact zeros inside the sound); taking it again"
    code=0
    "$@" || code=$?
  fi
  return "$code"
}

case ${SOUND_SERVER_KIND:-pulseaudio} in
  pulseaudio) ;;
  pipewire) source "$(dirname "${BASH_SOURCE[0]}")/pipewire_session.sh" ;;
  *)
    echo "sound_server: SOUND_SERVER_KIND is pulseaudio or pipewire, not $SOUND_SERVER_KIND" >&2
    return 1
    ;;
esac
