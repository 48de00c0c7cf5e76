#!/usr/bin/env bash
# End to end on the command line: --help and --version answer on standard
# output with code 0 even with no display to open and no sound server, and
# with code 1 and a message where their answer cannot be written; an
# argument the program does not know gets one line on standard error while
# Qt's own options are taken as Qt's, and the window opens anyway.
# Usage: command_line_e2e.sh LULLBROOK VERSION REQUEST_CLOSE
set -euo pipefail
lullbrook=$1 version=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-command-line.XXXXXX")
trap 'StopProgram; StopSoundServer; StopDisplay; rm -rf "$work"' EXIT

# Runs the program with no display and no sound server to reach; prints
# nothing itself, leaves standard output and error in $work.
RunWithoutDisplay() {
  local code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$work" "$lullbrook" "$@" >"$work/out" 2>"$work/err" || code=$?
  ((code == 0)) || Fail "lullbrook $* ended with code $code"
  [[ ! -s $work/err ]] || Fail "lullbrook $* wrote to standard error: $(cat "$work/err")"
}

for option in --help -h -platform\ offscreen\ --help; do
  echo "lullbrook $option, without a display"
  # shellcheck disable=SC2086 # the Qt option and its value are two words
  RunWithoutDisplay $option
  [[ $(head -1 "$work/out") == "Usage: lullbrook [OPTION]... [QT-OPTION]..." ]] ||
    Fail "lullbrook $option printed: $(head -3 "$work/out")"
  grep -q -- "--version" "$work/out" || Fail "the help does not mention --version"
done

for option in --version -V -v; do
  echo "lullbrook $option, without a display"
  RunWithoutDisplay "$option"
  [[ $(cat "$work/out") == "lullbrook (Lullbrook) $version" ]] ||
    Fail "lullbrook $option printed \"$(cat "$work/out")\", not version $version"
done

for option in --help --version; do
  echo "lullbrook $option onto a full device: code 1, and why"
  code=0
  "$lullbrook" "$option" >/dev/full 2>"$work/err" || code=$?
  ((code == 1)) || Fail "lullbrook $option >/dev/full ended with code $code"
  grep -q "^lullbrook: cannot write to standard output: No space left on device$" "$work/err" ||
    Fail "lullbrook $option >/dev/full said \"$(cat "$work/err")\""
done

echo "Unknown arguments are named on one line, Qt's are Qt's, and the window opens"
StartDisplay
StartSoundServer
StartProgram "$lullbrook" -style fusion --loud "$(printf 'x\ty')" 2>"$work/err"
window=$(WaitForWindow "Lullbrook Compact")
expected="lullbrook: ignoring '--loud' 'x\\x09y'; 'lullbrook --help' lists the options"
# Qt may add notes of its own about the machine, and the program says it keeps
# no settings yet, once the window is up; its line about the arguments is one.
[[ $(grep "^lullbrook: ignoring" "$work/err") == "$expected" ]] ||
  Fail "standard error was \"$(cat "$work/err")\", without the line \"$expected\""
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
