#!/usr/bin/env bash
# Installs the Debian packages Lullbrook needs: `install-deps.sh run` what
# building and running the program and the render tool needs, and
# `install-deps.sh test` (the default) that and everything the tests,
# benchmarks, manual pages and package need besides, the Windows build and
# its tests under wine included (`install-deps.sh windows` alone).
# Idempotent: packages already present are skipped, and apt is only asked
# when something is missing. Run as root (or through sudo).
set -euo pipefail

run_packages=(
  # build the program and the render tool
  g++ cmake ninja-build pkg-config
  qt6-base-dev libopenal-dev libpulse-dev libasound2-dev libpcg-cpp-dev libwayland-dev
  # run: Qt's Wayland platform plugin (a Wayland session without XWayland
  # has no other way to show the window), the mixer, the PulseAudio client
  # library that delivers its sound, alsa-lib, asked quietly before the mixer
  # opens ALSA's default device, fonts close to the chosen faces, xdg-open,
  # which opens the maker's address from the About picture, and paplay for
  # README's example of the render tool
  qt6-wayland libopenal1 libpulse0 libasound2 fonts-liberation xdg-utils pulseaudio-utils
)

test_packages=(
  # the package, its dependencies, and the checks a distribution runs on it
  dpkg-dev lintian
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  # manual pages: made from --help by help2man, checked with groff and man
  help2man groff-base man-db
  # pictures
  python3 python3-pil
  # end-to-end tests: a display, a sound server, input and recording
  xvfb xauth x11-utils libx11-dev xdotool pulseaudio faketime sox
  # a render killed at the moment it renames its file
  strace
  # a PipeWire desktop's sound on a private session bus, as GNOME runs it
  pipewire pipewire-bin pipewire-pulse wireplumber dbus-daemon
  # desktop services on private buses: dbus-daemon and dbus-send, gdbus,
  # a mock logind, and playerctl as the media keys
  dbus-bin libglib2.0-bin python3-dbusmock playerctl
  # a window manager that frames windows with a title bar
  openbox
  # a Wayland compositor without a screen, and the accessibility bus that
  # drives the program there, on a private session bus
  weston dbus at-spi2-core python3-pyatspi
  # a dark desktop theme for the end-to-end test of legibility
  qt6-gtk-platformtheme
  # desktop integration checks
  appstream desktop-file-utils
  # benchmarks
  hyperfine
)

# The Windows build, cross-compiled with mingw-w64's compilers of the posix
# thread model (std::mutex and std::thread need it), and its tests under wine
# (wine64 runs console programs without a display; the toolkit's tests get
# a private X server with a window manager), with GoogleTest built from its
# source package, and the private PulseAudio server that wine's sound driver
# reaches, recorded with parec; the program's end-to-end test moves its clock
# with libfaketime; the installer for Windows users is made with NSIS, and
# the zip unpacked with unzip to be checked.
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest wine wine64
  xvfb x11-utils xdotool openbox pulseaudio pulseaudio-utils faketime nsis unzip
)

case ${1:-test} in
  run) packages=("${run_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  *)
    echo "usage: install-deps.sh [run|test|windows]" >&2
    exit 2
    ;;
esac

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
