#!/usr/bin/env bash
# End to end on a machine short of memory or threads: under address-space
# limits (ulimit -v) from 80000 to 700000 kB, and in a cgroup of its own with
# pids.max from 2 to 16, every start either ends at once, saying "not enough
# memory to start" or "cannot start a thread", with code 1, or shows its
# window and ends with code 0 on SIGTERM. No run ends by any other signal,
# and none is left for SIGKILL. Under the lowest limits the system's loader
# cannot even map the program's libraries: it says so and ends with code 127
# before the program runs, which counts as a clear end too.
# Usage: short_machine_e2e.sh LULLBROOK
set -euo pipefail
lullbrook=$1
here=$(dirname "$0")
source "$here/e2e_common.sh"
said=$(mktemp "${TMPDIR:-/tmp}/lullbrook-said.XXXXXX")
cgroup=""
trap 'StopProgram; StopSoundServer; StopDisplay; rm -f "$said"; [[ -z $cgroup ]] || rmdir "$cgroup"' EXIT

# A pids cgroup this test may make, printed; nothing where there is none.
PidsCgroupRoot() {
  if [[ -w /sys/fs/cgroup/pids ]]; then
    echo /sys/fs/cgroup/pids
  elif grep -qw pids /sys/fs/cgroup/cgroup.subtree_control 2>/dev/null && [[ -w /sys/fs/cgroup ]]; then
    echo /sys/fs/cgroup
  fi
}

# Waits up to 30 s for the program started last either to end with code 1,
# having said why, or to show its window, which SIGTERM must then close with
# code 0. $1 names the run in messages.
ExpectClearEnd() {
  local run=$1 tries code
  for tries in $(seq 1 300); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      code=0
      wait "$program_pid" || code=$?
      program_pid=""
      if { ((code == 1)) && grep -qE "^lullbrook: (not enough memory to start|cannot start a thread)$" "$said"; } ||
        { ((code == 127)) && grep -q "error while loading shared libraries" "$said"; }; then
        echo "$run: ended at once: $(cat "$said")"
        return 0
      fi
      Fail "$run: ended with code $code, saying: $(head -c 300 "$said")"
    fi
    if xdotool search --onlyvisible --name "^Lullbrook Compact\$" >/dev/null 2>&1; then
      echo "$run: window shown; SIGTERM"
      kill -TERM "$program_pid"
      ExpectProgramEndsWithCodeZero || Fail "$run: SIGTERM did not end the program with code 0"
      return 0
    fi
    sleep 0.1
  done
  Fail "$run: neither a window nor an end within 30 s"
}

StartDisplay
StartSoundServer

for limit in 80000 150000 250000 400000 500000 700000; do
  StartProgram bash -c 'ulimit -v "$1" && exec "$2"' limited "$limit" "$lullbrook" 2>"$said"
  ExpectClearEnd "ulimit -v $limit"
done

root=$(PidsCgroupRoot)
if [[ -z $root ]]; then
  echo "no pids cgroup may be made here: the thread limits are left untried"
  exit 0
fi
cgroup=$(mktemp -d "$root/lullbrook-e2e.XXXXXX")
for most in 2 4 8 11 12 16; do
  echo "$most" >"$cgroup/pids.max"
  StartProgram bash -c 'echo $$ >"$1/cgroup.procs" && exec "$2"' limited "$cgroup" "$lullbrook" \
    2>"$said"
  ExpectClearEnd "pids.max $most"
done
