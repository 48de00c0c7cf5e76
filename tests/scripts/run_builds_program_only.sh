#!/usr/bin/env bash
# What `bash scripts/run.sh` builds from a fresh clone: configured with the
# tests off in a new build folder, as run.sh does, asking for the program and
# the render tool plans their objects and libraries and nothing of the tests
# or benchmarks. A dry run: nothing is compiled.
# Usage: run_builds_program_only.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
build_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-run-build.XXXXXX")
trap 'rm -rf "$build_dir"' EXIT

Fail() {
  echo "run_builds_program_only: $*" >&2
  exit 1
}

grep -q -- "-DLULLBROOK_BUILD_TESTS=OFF --target lullbrook lullbrook-render" \
  "$source_dir/scripts/run.sh" || Fail "scripts/run.sh no longer builds as this test assumes"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DLULLBROOK_BUILD_TESTS=OFF >"$build_dir/configure.log" ||
  { cat "$build_dir/configure.log" >&2; Fail "configuring with the tests off failed"; }
plan=$(ninja -C "$build_dir" -n lullbrook lullbrook-render)
steps=$(grep -c '^\[' <<<"$plan")
echo "run.sh builds $steps steps"
for program in app/lullbrook tools/lullbrook-render; do
  grep -q "Linking CXX executable $program\$" <<<"$plan" || Fail "$program is not built"
done
! grep -E "(tests|bench)/|gtest|benchmark" <<<"$plan" || Fail "the steps above belong to tests or benchmarks"
! ninja -C "$build_dir" -t targets all | grep -E "^(tests|bench|man)/" ||
  Fail "the targets above exist with the tests off"
