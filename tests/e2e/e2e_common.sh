# Shared steps of the end-to-end tests: the program under test on our own X
# display, found by its window title, and stopped by pid if a test fails.
# Brings the private display and sound server with it.

source "$(dirname "${BASH_SOURCE[0]}")/../support/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/sound_server.sh"

program_pid=""
# Another program a test runs beside the one under test, if any.
other_pid=""

# The program under test claims its name on the session bus, and a second
# launch on the same bus only shows the first one's window: it never reaches
# the user's own session bus (nor another test's). A test that needs a bus
# starts its own (StartBuses, StartAccessibilityBus).
unset DBUS_SESSION_BUS_ADDRESS

# Ends the test at once with message $*.
Fail() {
  echo "e2e: $*" >&2
  exit 1
}

# Starts the program in the background with whatever environment is set.
StartProgram() {
  "$@" &
  program_pid=$!
}

# Starts the program as StartProgram does and sets `window` to its main
# window once it is shown and settled.
StartMainWindow() {
  StartProgram "$@"
  window=$(WaitForWindow "Lullbrook Compact")
  sleep 0.5
}

# Prints the id of the first window titled exactly $1, waiting up to 30 s (a
# start on a busy machine), and gives up at once if the program has ended.
WaitForWindow() {
  local title=$1 tries id
  for tries in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    if [[ -n $program_pid ]] && ! kill -0 "$program_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  local gone=""
  [[ -n $program_pid ]] && ! kill -0 "$program_pid" 2>/dev/null && gone=" (the program has ended)"
  echo "e2e: no window titled \"$title\" appeared$gone" >&2
  return 1
}

# Waits up to 10 s until no window titled exactly $1 is shown.
WaitForNoWindow() {
  local title=$1 tries
  for tries in $(seq 1 100); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "e2e: the window titled \"$title\" is still there" >&2
  return 1
}

# Waits up to 10 s for the program to end and checks its exit code is 0.
ExpectProgramEndsWithCodeZero() {
  local tries code
  for tries in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "e2e: the program did not end" >&2
    return 1
  fi
  code=0
  wait "$program_pid" || code=$?
  program_pid=""
  if ((code != 0)); then
    echo "e2e: exit code $code" >&2
    return 1
  fi
}

# Waits up to $1 s for the program to end; fails if it is still running.
WaitForProgramEnd() {
  local tries
  for ((tries = 0; tries < $1 * 100; ++tries)); do
    kill -0 "$program_pid" 2>/dev/null || return 0
    sleep 0.01
  done
  return 1
}

# The time now, in milliseconds.
NowMs() { echo $(($(date +%s%N) / 1000000)); }

StopProgram() {
  if [[ -n $program_pid ]]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
  fi
}

StopOtherProgram() {
  [[ -z $other_pid ]] || { kill "$other_pid" 2>/dev/null || true; wait "$other_pid" || true; }
  other_pid=""
}

# Clicks at a point of a window's inner area.
ClickAt() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}

# Where the controls are: the one place the scripts learn it. Prints the box
# of control $1 (of row $2, 1 to 5, for the controls of a row) in its window's
# inner area as "x y width height", as the main window (app/main_window.cc)
# and the Help window (help/help_window.cc) are built: rows of 36 pixels from
# the top; HOUR, MINUTE, the sliders' captions and the clock, then ALARM and
# Help/About below.
# Boxes are in the window's own pixels: at a scale factor, multiply them.
ControlBox() {
  local kind=$1 row=${2:-1} band=36
  local y=$(((row - 1) * band))
  case $kind in
    chooser) echo "0 $y 230 $band" ;;
    play) echo "230 $y 100 $band" ;;
    stop) echo "330 $y 100 $band" ;;
    rate) echo "431 $y 80 $band" ;;
    volume) echo "511 $y 80 $band" ;;
    rate_caption) echo "431 $((5 * band)) 80 $band" ;;  # answers no click
    volume_caption) echo "511 $((5 * band)) 80 $band" ;;  # the master volume's
    hour) echo "0 $((5 * band)) 107 $band" ;;          # its field, arrows at the right
    minute) echo "107 $((5 * band)) 107 $band" ;;
    clock) echo "215 $((5 * band)) 215 $((2 * band))" ;;
    alarm) echo "0 $((7 * band)) 295 $band" ;;
    help) echo "295 $((7 * band)) 295 $band" ;;
    about_picture) echo "591 1 210 226" ;;           # in the Help window
    help_background) echo "591 227 209 173" ;;       # below it
    *) echo "e2e: no control '$kind'" >&2; return 1 ;;
  esac
}

# The centre of control $1 (of row $2) as "x y": ControlCentre play 3.
ControlCentre() {
  local box
  box=($(ControlBox "$@")) || return 1
  echo "$((box[0] + box[2] / 2)) $((box[1] + box[3] / 2))"
}

# Sets play_at[row] to the centre of each row's PLAY, for scripts that send
# many clicks in one xdotool command.
FindPlayButtons() {
  local row
  play_at=()
  for row in 1 2 3 4 5; do play_at[row]=$(ControlCentre play "$row"); done
}

# Clicks the centre of control $2 (of row $3) in window $1:
# ClickControl "$window" stop 2.
ClickControl() {
  local centre
  centre=$(ControlCentre "$2" "${3:-1}") || return 1
  ClickAt "$1" $centre
}

# Records the sound server's sink for a second and hands the recording to
# the checker.
HearOnce() {
  local checker=$1 recording="$SOUND_SERVER_DIR/heard.raw"
  shift
  StartSinkRecording "$recording" || return 1
  sleep 1
  StopSinkRecording
  "$checker" "$recording" "$@"
}

# Listens a second at a time for up to $1 s until the checker hears what it
# expects: HearWithin 10 EXPECT_SOUND tone 440.
HearWithin() {
  local seconds=$1 started
  shift
  started=$(NowMs)
  until HearOnce "$@"; do
    if (($(NowMs) - started >= seconds * 1000)); then
      echo "e2e: not heard within $seconds s" >&2
      return 1
    fi
  done
}

# Listens a moment after the last gesture, once more if the recording had a
# dropout: Hear EXPECT_SOUND tone 440.
Hear() {
  sleep 0.3
  WithOneRetake HearOnce "$@"
}

# Gives the clock that libfaketime reads from $clock_file an offset of $1
# seconds from the true time. The file is replaced whole, since the program
# reads it at every look at the clock.
OffsetClock() {
  printf '%+d\n' "$1" >"$clock_file.new"
  mv "$clock_file.new" "$clock_file"
}

# Waits up to 10 s until the program shows a list or a menu beside its own
# windows, so that keys typed next go to it: on a busy machine the program
# may take its time to open one, and keys typed before would go elsewhere.
WaitForPopup() {
  local tries id
  for tries in $(seq 1 100); do
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
      [[ $(xwininfo -id "$id" 2>/dev/null) == *'Override Redirect State: yes'* ]] && return 0
    done
    sleep 0.1
  done
  echo "e2e: no list or menu opened" >&2
  return 1
}

# Clicks row $2's chooser in window $1 and waits for its list.
OpenChooser() {
  ClickControl "$1" chooser "$2" || return 1
  WaitForPopup
}

# Row 1's chooser: open its list, go to the last entry and two up, to the
# 440 Hz tone, and take it; then press row 1's PLAY.
PlayRowOneAt440Hz() {
  OpenChooser "$1" 1 || return 1
  xdotool key End Up Up Return
  sleep 0.3
  ClickControl "$1" play 1
}

# The streams process $1 plays on the sound server, as a mixer shows them;
# see our_streams.py for the checks $2... ask for.
OurStreams() { python3 "$(dirname "${BASH_SOURCE[0]}")/our_streams.py" "$@"; }

# Waits up to 5 s until OurStreams $@ passes, and prints what it printed.
WaitForOurStreams() {
  local tries
  for tries in $(seq 1 25); do
    OurStreams "$@" 2>/dev/null && return 0
    sleep 0.2
  done
  OurStreams "$@"
}

# Waits up to 5 s until process $1 has its alarm's stream on the sound server
# (corked or not): its sound output is open, and its start-up is over but for
# its last steps, so a click now is taken as the user's first.
WaitUntilSoundIsOpen() {
  SoundServerWaitFor OurStreams "$1" level Alarm ||
    { echo "e2e: process $1 opened no sound output" >&2; return 1; }
}

# Prints the index of the one stream that process $1 plays unmuted on the
# sound server, waiting up to 5 s for it to sound.
SoundingStreamOf() {
  local tries indexes
  for tries in $(seq 1 25); do
    indexes=$(OurStreams "$1" sounding 2>/dev/null)
    if [[ -n $indexes && $indexes != *$'\n'* ]]; then
      echo "$indexes"
      return 0
    fi
    sleep 0.2
  done
  echo "e2e: process $1 does not play exactly one stream: ${indexes:-none}" >&2
  return 1
}

# The program's resident memory, in kB.
ResidentKilobytes() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }

# Picks entry $3 (1 = the first) of row $2's chooser in window $1: opens the
# list and walks to the entry with the keyboard.
ChooseEntry() {
  local window=$1 row=$2 entry=$3
  OpenChooser "$window" "$row" || return 1
  xdotool key Home $(for ((step = 1; step < entry; ++step)); do echo Down; done) Return
  sleep 0.3
}

# Checks that the clock in window $1 moves on within $3 s (5 unless told),
# which it does only while the program's event loop runs; $2 is grab_screen.
ExpectClockMoves() {
  local window=$1 grab_screen=$2 seconds=${3:-5} shots tries clock
  clock=$(ControlBox clock) || return 1
  shots=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-clock.XXXXXX")
  "$grab_screen" "$shots/first.png" "$window" $clock
  for tries in $(seq 1 $((seconds * 5))); do
    sleep 0.2
    "$grab_screen" "$shots/now.png" "$window" $clock
    if ! cmp -s "$shots/first.png" "$shots/now.png"; then
      rm -rf "$shots"
      return 0
    fi
  done
  rm -rf "$shots"
  echo "e2e: the clock stood still for $seconds s" >&2
  return 1
}

# Clicks PLAY $2 times in window $1, on the five rows in turn, as fast as
# xdotool sends the clicks.
ClickPlayOnTheRowsInTurn() {
  local window=$1 count=$2 click clicks=() play_at
  FindPlayButtons
  for ((click = 0; click < count; ++click)); do
    clicks+=(mousemove --window "$window" ${play_at[click % 5 + 1]} click --delay 0 1)
  done
  xdotool "${clicks[@]}"
}
