#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lullbrook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [[ -x build/app/lullbrook ]]; then
  exec build/app/lullbrook
fi
# Until the window lands, the program's main job is the render tool.
build/tools/lullbrook-render --list
build/tools/lullbrook-render -o brown-noise.wav "Generate Brown Noise"
echo "wrote brown-noise.wav"
