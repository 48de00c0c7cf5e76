#!/usr/bin/env bash
# Times lullbrook-render against sox, both writing 100 s of 16-bit mono brown
# noise, and prints the median of each and the ratio.
# Usage: bench/compare_render_with_sox.sh [build folder]
set -euo pipefail
build=${1:-build}
render=$(realpath "$build/tools/lullbrook-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
hyperfine -N --warmup 3 --runs 40 --export-json times.json \
  "$render -o a.wav \"Generate Brown Noise\"" \
  "sox -n -r 44100 -b 16 -c 1 b.wav synth 100 brownnoise" >/dev/null
python3 - <<'PY'
import json
ours, sox = (r["median"] for r in json.load(open("times.json"))["results"])
print(f"lullbrook-render median {ours * 1000:.1f} ms, sox median {sox * 1000:.1f} ms: {sox / ours:.1f}x faster")
PY
