// Checks a recording (raw signed 16-bit little-endian stereo at 44100, of
// which the left channel is heard) for a steady tone: its loud stretch must
// last, have the expected frequency, and reach the expected peak.
// Usage: find_tone RECORDING FREQUENCY PEAK [--gaps-allowed]
// With --gaps-allowed, for a sound path known to drop out on a busy machine
// (wine's), the tone's level between the dropouts is not asked for: only that
// it is there, at its frequency and peak.
// Exits 0 when the tone is found, 1 when not, and 3 when not while the loud
// stretch shows a dropout (a run of exact zeros left by a late client of a
// busy sound server), so that the caller may take the recording again.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "tests/support/heard_sound.h"
#include "tests/support/raw_recording.h"
#include "tests/support/signal_measures.h"

namespace {

constexpr int32_t kRate = 44100;

// From the first to the last sample above a quarter of `peak`, less a tenth
// of a second at each end where the sound starts and stops.
std::span<const int16_t> LoudStretch(std::span<const int16_t> samples, int32_t peak) {
  size_t first = samples.size();
  size_t last = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int32_t{samples[i]}) > peak / 4) {
      first = std::min(first, i);
      last = i;
    }
  }
  constexpr size_t kMargin = kRate / 10;
  if (first >= samples.size() || last < first + 3 * kMargin) return {};
  return samples.subspan(first + kMargin, last - first - 2 * kMargin);
}

}  // namespace

int main(int argc, char** argv) {
  const bool gaps_allowed = argc == 5 && std::string_view(argv[4]) == "--gaps-allowed";
  if (argc != 4 && !gaps_allowed) {
    std::fprintf(stderr, "usage: find_tone RECORDING FREQUENCY PEAK [--gaps-allowed]\n");
    return 2;
  }
  const double frequency = std::atof(argv[2]);
  const int32_t peak = std::atoi(argv[3]);
  const std::vector<int16_t> recording = lullbrook::ReadRawRecording(argv[1]);
  const std::span<const int16_t> loud = LoudStretch(recording, peak);
  const double seconds = static_cast<double>(loud.size()) / kRate;
  const std::vector<lullbrook::ZeroRun> dropouts = lullbrook::ZeroRunsInside(loud, kRate);
  const lullbrook::HeardTone tone = lullbrook::ListenToTone(loud, kRate, frequency, dropouts);
  const int32_t loud_peak = lullbrook::test_support::PeakOf(loud);
  std::printf(
      "find_tone: %.2f s recorded, %.2f s loud, %zu dropouts; %.2f Hz, peak %d, %.0f at %.0f Hz\n",
      static_cast<double>(recording.size()) / kRate, seconds, dropouts.size(), tone.hz, loud_peak,
      tone.level, frequency);
  const bool found = seconds >= 1.0 && std::abs(tone.hz - frequency) < 1.0 &&
                     std::abs(loud_peak - peak) <= peak / 50 &&
                     (gaps_allowed || tone.level >= 0.95 * peak);
  std::puts(found ? "find_tone: tone found" : "find_tone: tone NOT found");
  if (found) return 0;
  return dropouts.empty() ? 1 : 3;
}
