#!/usr/bin/env bash
# How long the window stands still under a burst of media keys: five brown
# rows play; 1,000 PlayPause calls go to the player at once, asking for no
# answer, while a prober asks the player for its PlaybackStatus every 10 ms.
# The player answers on the program's own thread, so the slowest answer is
# the longest the window stood still. Five bursts; prints each and the median.
# Usage: bench/media_key_burst.sh [build/app/lullbrook]
set -euo pipefail
cd "$(dirname "$0")/.."
lullbrook=${1:-build/app/lullbrook}
source tests/e2e/e2e_common.sh
source tests/support/buses.sh
source bench/recording_measures.sh
trap 'StopProgram; StopSoundServer; StopDisplay; StopBuses' EXIT
StartBuses
StartDisplay
StartSoundServer
StartMainWindow "$lullbrook"
for row in 1 2 3 4 5; do ClickControl "$window" play "$row"; done
sleep 2

# Sends the burst, probes while it is handled and for a second after the
# status last changed, and prints the slowest answer in milliseconds.
LongestStall() {
  /usr/bin/python3 - <<'PYTHON'
import time
import dbus
import dbus.lowlevel
bus = dbus.SessionBus()
player = bus.get_object("org.mpris.MediaPlayer2.lullbrook", "/org/mpris/MediaPlayer2")
properties = dbus.Interface(player, "org.freedesktop.DBus.Properties")
for _ in range(1000):
    call = dbus.lowlevel.MethodCallMessage(
        "org.mpris.MediaPlayer2.lullbrook", "/org/mpris/MediaPlayer2",
        "org.mpris.MediaPlayer2.Player", "PlayPause")
    call.set_no_reply(True)
    bus.send_message(call)
bus.flush()
longest, status, settled = 0.0, None, time.monotonic()
while time.monotonic() - settled < 1.0:
    asked = time.monotonic()
    now = properties.Get("org.mpris.MediaPlayer2.Player", "PlaybackStatus", timeout=60)
    longest = max(longest, time.monotonic() - asked)
    if now != status:
        status, settled = now, time.monotonic()
    time.sleep(0.01)
print(round(longest * 1000))
PYTHON
}

stalls=()
for burst in 1 2 3 4 5; do stalls+=("$(LongestStall)"); done
echo "1,000 PlayPause calls over five brown rows: longest stall, median $(printf '%s\n' "${stalls[@]}" | Median) ms (${stalls[*]})"
