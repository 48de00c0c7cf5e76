// Checks a recording of the sound server (raw signed 16-bit little-endian mono
// at 44100) made around the alarm: quiet while the alarm waits, the beep while
// it rings, quiet again once AlarmButton has been clicked.
// Usage: hear_alarm RECORDING QUIET_UNTIL BEEP_FROM BEEP_UNTIL QUIET_FROM
// (sample positions; the last stretch runs to the end of the recording).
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

// A 350 Hz tone switching on and off about 2.66 times a second, sounding
// about two thirds of the time.
bool IsTheBeep(std::span<const int16_t> stretch) {
  const lullbrook::HeardSound heard = lullbrook::Listen(stretch, kRate);
  const double beeps_per_second =
      heard.onset_period_seconds > 0 ? 1.0 / heard.onset_period_seconds : 0.0;
  std::printf(
      "hear_alarm: ringing: %.2f s, peak %d, %.1f Hz, %d onsets, %.3f beeps/s, sounding %.2f\n",
      static_cast<double>(stretch.size()) / kRate, heard.peak, heard.tone_hz, heard.onsets,
      beeps_per_second, heard.sounding_fraction);
  return heard.peak > 10000 && std::abs(heard.tone_hz - 350.0) < 3.0 && heard.onsets >= 4 &&
         std::abs(beeps_per_second - 2.66) < 0.08 &&
         std::abs(heard.sounding_fraction - 0.667) < 0.06;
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
  const bool rang = IsTheBeep(Stretch(recording, beep_from, beep_until));
  const auto size = static_cast<long>(recording.size());
  const bool stopped = IsQuiet("switched off", Stretch(recording, quiet_from, size));
  const bool heard = waited && rang && stopped;
  std::puts(heard ? "hear_alarm: the alarm was heard as expected"
                  : "hear_alarm: the alarm was NOT heard as expected");
  return heard ? 0 : 1;
}
