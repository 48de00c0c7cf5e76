#!/usr/bin/env bash
# End to end on the Debian package: cpack builds it from the build folder,
# lintian finds no error in it (its warnings are listed), apt-get installs it, and the installed program is run the way a user finds
# it: its menu entry names /usr/bin/lullbrook and an icon that is in place at
# every size, under the application's id like the entry itself,
# lullbrook-render writes a WAV file, both manual pages are there and man finds
# them, and /usr/bin/lullbrook opens its window under Xvfb with the window
# class the entry names, plays row 1 through a PulseAudio server, and ends with
# code 0 when the window is closed. A package that was not installed before the test
# is purged again afterwards, so the machine is left as it was found.
# Installing needs root: anyone else gets a skip (exit code 77).
# Usage: installed_package_e2e.sh BUILD_DIR EXPECT_SOUND REQUEST_CLOSE
set -euo pipefail
build_dir=$1 expect_sound=$2 request_close=$3
here=$(dirname "$0")
source "$here/e2e_common.sh"

if ((EUID != 0)); then
  echo "skipped: installing the package needs root"
  exit 77
fi

package=lullbrook
installed_files=(
  /usr/bin/lullbrook
  /usr/bin/lullbrook-render
  /usr/share/applications/org.lullbrook.Lullbrook.desktop
  /usr/share/metainfo/org.lullbrook.Lullbrook.metainfo.xml
)
man_pages=(
  /usr/share/man/man1/lullbrook.1.gz
  /usr/share/man/man1/lullbrook-render.1.gz
)
apt_options=(-y -q --no-install-recommends -o DPkg::Lock::Timeout=300)

IsPackageInstalled() {
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"
}

# Other checkouts on this machine may run this test too: one at a time.
exec 9>/tmp/lullbrook-installed-package-e2e.lock
flock -w 600 9 || Fail "another run of this test held the machine for ten minutes"

work=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-package.XXXXXX")
chmod 755 "$work"  # apt reads the package as its own unprivileged user
installed_here=no
Cleanup() {
  StopProgram
  StopSoundServer
  StopDisplay
  if [[ $installed_here == yes ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" "$package" >/dev/null ||
      echo "e2e: could not purge $package again" >&2
  fi
  rm -rf "$work"
}
trap Cleanup EXIT

if IsPackageInstalled; then
  echo "$package is installed already: it is replaced by this build and stays installed"
else
  for file in "${installed_files[@]}" "${man_pages[@]}"; do
    [[ ! -e $file ]] || Fail "$file belongs to no package; installing would overwrite it"
  done
fi

echo "cpack builds the package"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; Fail "cpack failed"; }
deb=$(find "$work" -maxdepth 1 -name "${package}_*.deb" | head -1)
[[ -n $deb ]] || Fail "cpack made no ${package}_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The libraries the executables link, and Qt's Wayland platform plugin, which
# they load at run time.
for dependency in libqt6widgets6 libopenal1 libpulse0 libasound2 libstdc++6 qt6-wayland; do
  [[ $depends == *"$dependency"* ]] || Fail "the package does not depend on $dependency"
done

echo "lintian finds no error in it"
# Errors fail the test; warnings and notes are only listed.
lintian_code=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_code=$?
cat "$work/lintian.log"
((lintian_code <= 1)) || Fail "lintian could not check the package (code $lintian_code)"
! grep -q '^E: ' "$work/lintian.log" && ((lintian_code == 0)) ||
  Fail "lintian found errors in the package"

echo "The package holds both manual pages"
contents=$(dpkg-deb -c "$deb")
for page in "${man_pages[@]}"; do
  grep -q " \.$page\$" <<<"$contents" || Fail "the package does not hold $page"
done

echo "apt-get installs it and nothing else"
would_install=$(apt-get install -s "${apt_options[@]}" "$deb" | awk '/^Inst / {print $2}')
[[ $would_install == "$package" ]] ||
  Fail "installing would also bring in: $(echo "$would_install" | grep -vx "$package" | xargs)"
IsPackageInstalled || installed_here=yes
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; Fail "apt-get install failed"; }
IsPackageInstalled || Fail "dpkg does not list $package as installed"

echo "The files are in place"
for file in "${installed_files[@]}"; do
  [[ -f $file ]] || Fail "$file is missing"
  dpkg -S "$file" >/dev/null || Fail "$file does not belong to the package"
done
! ldd /usr/bin/lullbrook | grep "not found" || Fail "libraries of /usr/bin/lullbrook are missing"
desktop_entry=/usr/share/applications/org.lullbrook.Lullbrook.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_entry")
[[ $(PATH=/usr/bin:/bin command -v "$exec_name") == /usr/bin/lullbrook ]] ||
  Fail "the menu entry starts \"$exec_name\", not the installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
[[ $icon == "$(basename "$desktop_entry" .desktop)" ]] || Fail "the icon \"$icon\" is not named by the application's id"
for size in 16 24 32 48 64 128 256; do
  file=/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f $file ]] || Fail "no ${size} px icon \"$icon\""
  shape=$(/usr/bin/python3 -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); print(i.format, *i.size)' "$file")
  [[ $shape == "PNG $size $size" ]] || Fail "$file is not a ${size} px PNG but \"$shape\""
done
grep -q "<svg" "/usr/share/icons/hicolor/scalable/apps/$icon.svg" || Fail "no scalable icon \"$icon\""
window_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[[ -n $window_class ]] || Fail "the menu entry names no window class"

# Some slimmed-down systems tell dpkg to leave every manual page out.
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  echo "dpkg is told to leave manual pages out here: not looking for them on disk"
else
  echo "man finds both manual pages"
  for page in "${man_pages[@]}"; do
    dpkg -S "$page" >/dev/null || Fail "$page does not belong to the package"
    name=$(basename "$page" .1.gz)
    [[ $(env -u MANPATH man -w "$name") == "$page" ]] || Fail "man -w $name does not find $page"
  done
fi

echo "The installed program answers --version without a display"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/lullbrook --version) == "lullbrook "* ]] ||
  Fail "/usr/bin/lullbrook --version did not answer"

echo "lullbrook-render writes a WAV file"
/usr/bin/lullbrook-render -o "$work/tone.wav" "Generate 440Hz Sine Wave"
format="$(soxi -t "$work/tone.wav") $(soxi -r "$work/tone.wav") $(soxi -c "$work/tone.wav") $(soxi -b "$work/tone.wav")"
[[ $format == "wav 44100 1 16" ]] || Fail "the rendered file is \"$format\", not 16-bit mono WAV at 44100"

echo "The installed program opens its window and plays"
StartDisplay
StartSoundServer
StartMainWindow /usr/bin/lullbrook
shown_class=$(xprop -id "$window" WM_CLASS)
[[ $shown_class == "WM_CLASS(STRING) = \"$window_class\", \"$window_class\"" ]] ||
  Fail "the window's class is not the \"$window_class\" its menu entry names: $shown_class"
PlayRowOneAt440Hz "$window"
Hear "$expect_sound" tone 440

echo "Closing the window ends it with code 0"
"$request_close" "$window"
ExpectProgramEndsWithCodeZero
