// Checks a recording of the sound server (raw signed 16-bit little-endian
// stereo at 44100, of which the left channel is heard) made around the alarm:
// quiet while the alarm waits, the beep while it rings, quiet again once
// AlarmButton has been clicked.
// Usage: hear_alarm RECORDING QUIET_UNTIL BEEP_FROM BEEP_UNTIL QUIET_FROM
// (sample positions; the last stretch runs to the end of the recording).
// Exits 0 when heard as expected, 1 when not, and 3 when not while the ringing
// shows a dropout, so that the caller may take the recording again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "tests/support/heard_sound.h"
#include "tests/support/raw_recording.h"

namespace {

constexpr int32_t kRate = 44100;
// Well above the dither of an idle mixer, far below the beep's level.
constexpr int32_t kQuietPeak = 200;

std::span<const int16_t> Stretch(const std::vector<int16_t>& recording, long from, long until) {
  const auto size = static_cast<long>(recording.size());
  from = std::clamp(from, 0L, size);
  until = std::clamp(until, from, size);
  return std::span<const int16_t>(recording).subspan(from, until - from);
}

bool IsQuiet(const char* name, std::span<const int16_t> stretch) {
  const lullbrook::HeardSound heard = lullbrook::Listen(stretch, kRate);
  std::printf("hear_alarm: %s: %.2f s, peak %d\n", name,
              static_cast<double>(stretch.size()) / kRate, heard.peak);
  return stretch.size() >= kRate / 2 && heard.peak <= kQuietPeak;
}

// The beep's own silence, in samples; a run of zeros of another length while
// it rings is a dropout of the recording.
constexpr long kBeepGap = 5512;

// Dropouts in the ringing: runs of zeros that are not the beep's own gaps.
size_t DropoutsIn(std::span<const int16_t> stretch) {
  size_t dropouts = 0;
  for (const lullbrook::ZeroRun& run : lullbrook::ZeroRunsInside(stretch, kRate)) {
    dropouts += std::abs(static_cast<long>(run.length) - kBeepGap) > kRate / 500;
  }
  return dropouts;
}

// A 350 Hz tone of a quarter second and a gap of an eighth, repeating about
// 2.66 times a second.
bool IsTheBeep(std::span<const int16_t> stretch) {
  const lullbrook::HeardSound heard = lullbrook::Listen(stretch, kRate);
  const double beeps_per_second =
      heard.repeat_period_seconds > 0 ? 1.0 / heard.repeat_period_seconds : 0.0;
  std::printf(
      "hear_alarm: ringing: %.2f s, peak %d, %.1f Hz, %d onsets, %.3f beeps/s, tones %.3f s,"
      " gaps %.3f s\n",
      static_cast<double>(stretch.size()) / kRate, heard.peak, heard.tone_hz, heard.onsets,
      beeps_per_second, heard.median_sound_seconds, heard.median_quiet_seconds);
  return heard.peak > 10000 && std::abs(heard.tone_hz - 350.0) < 3.0 && heard.onsets >= 4 &&
         std::abs(beeps_per_second - 2.66) < 0.08 &&
         std::abs(heard.median_sound_seconds - 0.251) < 0.02 &&
         std::abs(heard.median_quiet_seconds - 0.125) < 0.02;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: hear_alarm RECORDING QUIET_UNTIL BEEP_FROM BEEP_UNTIL QUIET_FROM\n");
    return 2;
  }
  const std::vector<int16_t> recording = lullbrook::ReadRawRecording(argv[1]);
  const long quiet_until = std::atol(argv[2]);
  const long beep_from = std::atol(argv[3]);
  const long beep_until = std::atol(argv[4]);
  const long quiet_from = std::atol(argv[5]);
  const bool waited = IsQuiet("waiting", Stretch(recording, 0, quiet_until));
  const std::span<const int16_t> ringing = Stretch(recording, beep_from, beep_until);
  const bool rang = IsTheBeep(ringing);
  const size_t dropouts = DropoutsIn(ringing);
  std::printf("hear_alarm: %zu dropouts while ringing\n", dropouts);
  const auto size = static_cast<long>(recording.size());
  const bool stopped = IsQuiet("switched off", Stretch(recording, quiet_from, size));
  const bool heard = waited && rang && stopped;
  std::puts(heard ? "hear_alarm: the alarm was heard as expected"
                  : "hear_alarm: the alarm was NOT heard as expected");
  if (heard) return 0;
  return dropouts > 0 ? 3 : 1;
}
