#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, offscreen and
# end-to-end tests in the normal build, the Windows build's under wine, then
# the unit and offscreen tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh build -DLULLBROOK_BUILD_TESTS=ON
(cd build && ctest --output-on-failure -j 2 --timeout 900)
bash scripts/test-windows.sh build
bash scripts/build.sh build-asan -DLULLBROOK_BUILD_TESTS=ON -DLULLBROOK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j 2 --timeout 900 -LE e2e)
