// Checks a recording of the sound server (raw signed 16-bit little-endian
// mono at 44100) for what the listener should hear: one steady tone of a
// given frequency, or silence.
// Usage: expect_sound RECORDING tone HZ | expect_sound RECORDING silence
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/raw_recording.h"
#include "tests/support/sound_analysis.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kLoudRms = 1000.0;
constexpr double kQuietRms = 30.0;

}  // namespace

int main(int argc, char** argv) {
  const bool tone = argc == 4 && std::strcmp(argv[2], "tone") == 0;
  const bool silence = argc == 3 && std::strcmp(argv[2], "silence") == 0;
  if (!tone && !silence) {
    std::fprintf(stderr, "usage: expect_sound RECORDING tone HZ | RECORDING silence\n");
    return 2;
  }
  const std::vector<int16_t> recording = lullbrook::ReadRawRecording(argv[1]);
  const std::vector<double> samples(recording.begin(), recording.end());
  const double seconds = static_cast<double>(samples.size()) / kRate;
  const double rms = lullbrook::sound_analysis::Rms(samples);
  const double heard = lullbrook::sound_analysis::ToneFrequency(samples, kRate);
  std::printf("expect_sound: %.2f s, rms %.1f, tone %.2f Hz\n", seconds, rms, heard);
  if (seconds < 0.2) return 1;
  if (silence) return rms < kQuietRms ? 0 : 1;
  const double expected = std::atof(argv[3]);
  return rms > kLoudRms && std::abs(heard - expected) < expected * 0.005 ? 0 : 1;
}
