#include "tests/support/heard_sound.h"

#include <algorithm>
#include <vector>

#include "signal_measures.h"

namespace lullbrook {
namespace {

// The tone's frequency from the median distance between upward crossings that
// follow each other within a sounding stretch. A crossing counts only from
// below -threshold/2 to above +threshold/2, so the last bits of noise around
// silence do not pass for a tone.
double ToneHz(std::span<const int16_t> mono, int32_t sample_rate, int32_t threshold) {
  std::vector<size_t> periods;
  bool below = false;
  size_t last_crossing = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    if (mono[i] < -threshold / 2) below = true;
    if (mono[i] > threshold / 2 && below) {
      below = false;
      // Gaps of silence are longer than a period of any tone above 50 Hz.
      if (last_crossing > 0 && i - last_crossing < static_cast<size_t>(sample_rate / 50)) {
        periods.push_back(i - last_crossing);
      }
      last_crossing = i;
    }
  }
  if (periods.empty()) return 0.0;
  std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
  return static_cast<double>(sample_rate) / periods[periods.size() / 2];
}

}  // namespace

HeardSound Listen(std::span<const int16_t> mono, int32_t sample_rate, int32_t threshold) {
  const size_t window = static_cast<size_t>(sample_rate) / 200;
  HeardSound heard;
  size_t sounding_windows = 0;
  size_t first_onset = 0;
  size_t last_onset = 0;
  bool was_sounding = false;
  size_t quiet_windows = 0;
  size_t longest_quiet_windows = 0;
  for (size_t start = 0; start + window <= mono.size(); start += window) {
    const int32_t peak = testing::PeakOf(mono.subspan(start, window));
    heard.peak = std::max(heard.peak, peak);
    const bool sounding = peak > threshold;
    sounding_windows += sounding;
    quiet_windows = sounding ? 0 : quiet_windows + 1;
    longest_quiet_windows = std::max(longest_quiet_windows, quiet_windows);
    if (sounding && !was_sounding && start > 0) {
      if (heard.onsets == 0) first_onset = start;
      last_onset = start;
      ++heard.onsets;
    }
    was_sounding = sounding;
  }
  const size_t windows = mono.size() / window;
  if (windows > 0) heard.sounding_fraction = static_cast<double>(sounding_windows) / windows;
  heard.longest_quiet_seconds = static_cast<double>(longest_quiet_windows * window) / sample_rate;
  heard.tone_hz = ToneHz(mono, sample_rate, threshold);
  if (heard.onsets > 1) {
    heard.onset_period_seconds =
        static_cast<double>(last_onset - first_onset) / sample_rate / (heard.onsets - 1);
  }
  return heard;
}

}  // namespace lullbrook
