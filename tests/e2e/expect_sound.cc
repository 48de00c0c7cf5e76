// Checks a recording of the sound server (raw signed 16-bit little-endian
// stereo at 44100, of which the left channel is heard) for what the listener
// should hear: one steady tone of a given frequency, silence, or sound all
// through (whatever it is, with no gap longer than a given number of seconds),
// a tone whose peak lies within a share of a given level, or loud sound of
// which no sample is at full scale.
// Usage: expect_sound RECORDING tone HZ [PERCENT] | RECORDING silence
//        | RECORDING sounding GAP | RECORDING peak LEVEL PERCENT | RECORDING unclipped
// Exits 0 when the recording is as expected, 1 when not, and 3 when not while
// it shows a dropout (a run of exact zeros or of quiet inside the sound, or a
// tone that falls quiet, left by a late client of a busy sound server), so
// that the caller may take it again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/heard_sound.h"
#include "tests/support/raw_recording.h"
#include "tests/support/signal_measures.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kLoudPeak = 3000;
constexpr int32_t kQuietPeak = 100;
// A quarter of full scale: a mix this loud is one that could have clipped.
constexpr int32_t kLoudMix = 8192;
// The usual allowance for a tone's frequency, in percent.
constexpr double kTonePercent = 0.5;
// The start of a recording left unheard: where the recorder runs at another
// rate than the sink, as on PipeWire, its resampler settles there with a faint
// hiss and a click.
constexpr size_t kSettlingSamples = kRate / 20;

// The recording from the end of its settling on.
std::vector<int16_t> SettledRecording(const char* path) {
  std::vector<int16_t> samples = lullbrook::ReadRawRecording(path);
  samples.erase(samples.begin(),
                samples.begin() + static_cast<long>(std::min(kSettlingSamples, samples.size())));
  return samples;
}

int32_t FullScaleCountOf(const std::vector<int16_t>& samples) {
  int32_t count = 0;
  for (int16_t sample : samples) count += sample >= INT16_MAX || sample <= -INT16_MAX ? 1 : 0;
  return count;
}

bool IsWithinPercent(double value, double expected, double percent) {
  return std::abs(value - expected) <= std::abs(expected) * percent / 100.0;
}

bool IsMode(int argc, char** argv, const char* mode, int arguments) {
  return argc == 3 + arguments && std::strcmp(argv[2], mode) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool tone = IsMode(argc, argv, "tone", 1) || IsMode(argc, argv, "tone", 2);
  const bool silence = IsMode(argc, argv, "silence", 0);
  const bool sounding = IsMode(argc, argv, "sounding", 1);
  const bool level = IsMode(argc, argv, "peak", 2);
  const bool unclipped = IsMode(argc, argv, "unclipped", 0);
  if (!tone && !silence && !sounding && !level && !unclipped) {
    std::fprintf(stderr,
                 "usage: expect_sound RECORDING tone HZ [PERCENT] | RECORDING silence"
                 " | RECORDING sounding GAP | RECORDING peak LEVEL PERCENT"
                 " | RECORDING unclipped\n");
    return 2;
  }
  const std::vector<int16_t> samples = SettledRecording(argv[1]);
  const double seconds = static_cast<double>(samples.size()) / kRate;
  const int32_t peak = lullbrook::test_support::PeakOf(samples);
  const std::vector<lullbrook::ZeroRun> dropouts =
      lullbrook::DropoutsInside(samples, kRate, kQuietPeak);
  const double expected = tone ? std::atof(argv[3]) : 0.0;
  const double heard = lullbrook::ListenToTone(samples, kRate, expected, dropouts).hz;
  // Anything above the mixer's dither counts: a row turned down to volume 1
  // is 40 dB down, yet still heard.
  const double gap = lullbrook::Listen(samples, kRate, kQuietPeak).longest_quiet_seconds;
  const int32_t full_scale = FullScaleCountOf(samples);
  std::printf(
      "expect_sound: %.2f s, peak %d, tone %.4f Hz, longest quiet %.3f s, %d samples at full"
      " scale, %zu dropouts\n",
      seconds, peak, heard, gap, full_scale, dropouts.size());
  bool as_expected = seconds >= 0.2;
  if (silence) as_expected = as_expected && peak < kQuietPeak;
  if (sounding) as_expected = as_expected && gap <= std::atof(argv[3]);
  if (level)
    as_expected = as_expected && IsWithinPercent(peak, std::atof(argv[3]), std::atof(argv[4]));
  if (unclipped) as_expected = as_expected && peak > kLoudMix && full_scale == 0;
  if (tone) {
    const double percent = argc == 5 ? std::atof(argv[4]) : kTonePercent;
    as_expected = as_expected && peak > kLoudPeak && IsWithinPercent(heard, expected, percent);
  }
  if (as_expected) return 0;
  // A tone that falls quiet for a while, at the ends too, was delivered late.
  const bool late_tone = tone && peak > kLoudPeak && gap > 0.0;
  return dropouts.empty() && !late_tone ? 1 : 3;
}
