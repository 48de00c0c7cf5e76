#!/usr/bin/env bash
# Installs every Debian package Lullbrook needs to build, run and test.
# Idempotent: packages already present are skipped, and apt is only asked
# when something is missing. Run as root (or through sudo).
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev libopenal-dev libpulse-dev libasound2-dev libpcg-cpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  # manual pages: made from --help by help2man, checked with groff and man
  help2man groff-base man-db
  # run: the mixer, the PulseAudio client library that delivers its sound,
  # alsa-lib, asked quietly before the mixer opens ALSA's default device,
  # fonts close to the chosen faces, and xdg-open, which opens the maker's
  # address from the About picture
  libopenal1 libpulse0 libasound2 fonts-liberation xdg-utils
  # pictures
  python3 python3-pil
  # end-to-end tests: a display, a sound server, input and recording
  xvfb xauth x11-utils libx11-dev xdotool pulseaudio pulseaudio-utils faketime sox
  # a window manager that frames windows with a title bar
  openbox
  # a dark desktop theme for the end-to-end test of legibility
  qt6-gtk-platformtheme
  # desktop integration checks
  appstream desktop-file-utils
  # benchmarks
  hyperfine
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo_cmd=()
if ((EUID != 0)); then
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
