// Checks a recording of the sound server (raw signed 16-bit little-endian
// mono at 44100) for what the listener should hear: one steady tone of a
// given frequency, or silence.
// Usage: expect_sound RECORDING tone HZ | expect_sound RECORDING silence
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "signal_measures.h"
#include "tests/support/raw_recording.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kLoudPeak = 3000;
constexpr int32_t kQuietPeak = 100;

}  // namespace

int main(int argc, char** argv) {
  const bool tone = argc == 4 && std::strcmp(argv[2], "tone") == 0;
  const bool silence = argc == 3 && std::strcmp(argv[2], "silence") == 0;
  if (!tone && !silence) {
    std::fprintf(stderr, "usage: expect_sound RECORDING tone HZ | RECORDING silence\n");
    return 2;
  }
  const std::vector<int16_t> samples = lullbrook::ReadRawRecording(argv[1]);
  const double seconds = static_cast<double>(samples.size()) / kRate;
  const int32_t peak = lullbrook::testing::PeakOf(samples);
  const double heard = lullbrook::testing::FrequencyOf(samples, kRate);
  std::printf("expect_sound: %.2f s, peak %d, tone %.2f Hz\n", seconds, peak, heard);
  if (seconds < 0.2) return 1;
  if (silence) return peak < kQuietPeak ? 0 : 1;
  const double expected = std::atof(argv[3]);
  return peak > kLoudPeak && std::abs(heard - expected) < expected * 0.005 ? 0 : 1;
}
