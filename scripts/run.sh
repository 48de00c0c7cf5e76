#!/usr/bin/env bash
# Installs what building and running the program needs, builds the program
# and the render tool (no tests, benchmarks or manual pages), and starts
# Lullbrook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh build -DLULLBROOK_BUILD_TESTS=OFF --target lullbrook lullbrook-render
exec build/app/lullbrook
