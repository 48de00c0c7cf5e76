#!/usr/bin/env bash
# Configures and builds Lullbrook into build/ (or the folder given as $1).
# Arguments after the folder go to the configuring cmake, except that
# `--target NAME...` at their end builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
options=() targets=()
while (($# > 0)) && [[ $1 != --target ]]; do
  options+=("$1")
  shift
done
if (($# > 0)); then
  shift
  targets=(--target "$@")
fi
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
