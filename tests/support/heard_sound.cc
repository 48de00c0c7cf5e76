#include "tests/support/heard_sound.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/signal_measures.h"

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

size_t MedianOf(std::vector<size_t> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The lengths of the runs of windows that are `sounding` (or not), leaving
// out the first and the last run, which the stretch may have cut short.
std::vector<size_t> WholeRunsOf(const std::vector<bool>& windows, bool sounding) {
  std::vector<size_t> runs;
  size_t start = 0;
  for (size_t i = 1; i <= windows.size(); ++i) {
    if (i < windows.size() && windows[i] == windows[start]) continue;
    if (start > 0 && i < windows.size() && windows[start] == sounding) runs.push_back(i - start);
    start = i;
  }
  return runs;
}

// The mean product of the windows, less their mean, with those `lag` later.
double AutocorrelationAt(const std::vector<double>& centred, size_t lag) {
  double sum = 0.0;
  for (size_t i = 0; i + lag < centred.size(); ++i) sum += centred[i] * centred[i + lag];
  return sum / static_cast<double>(centred.size() - lag);
}

// The lag within [from, until] where the autocorrelation is highest.
size_t HighestLag(const std::vector<double>& correlation, size_t from, size_t until) {
  until = std::min(until, correlation.size() - 1);
  return static_cast<size_t>(
      std::max_element(correlation.begin() + from, correlation.begin() + until + 1) -
      correlation.begin());
}

// The period, in windows, with which the sounding windows repeat, or 0. The
// first lag past the central lobe that comes close to the highest peak gives
// the period roughly; the peak near its largest multiple then gives it to a
// fraction of a window.
double RepeatPeriodOf(const std::vector<bool>& windows, size_t longest_lag) {
  const double mean = static_cast<double>(std::count(windows.begin(), windows.end(), true)) /
                      static_cast<double>(windows.size());
  std::vector<double> centred;
  for (bool sounding : windows) centred.push_back((sounding ? 1.0 : 0.0) - mean);
  // At least a quarter of the windows overlap at every lag looked at.
  const size_t last_lag = std::min(longest_lag, windows.size() - windows.size() / 4);
  std::vector<double> correlation;
  for (size_t lag = 0; lag <= last_lag; ++lag)
    correlation.push_back(AutocorrelationAt(centred, lag));
  const auto below_zero = std::find_if(correlation.begin(), correlation.end(),
                                       [](double value) { return value < 0.0; });
  if (below_zero == correlation.end()) return 0.0;
  const auto first = static_cast<size_t>(below_zero - correlation.begin());
  const double highest = correlation[HighestLag(correlation, first, last_lag)];
  if (highest < 0.5 * correlation[0]) return 0.0;  // no clear repetition
  size_t rough = first;
  while (correlation[rough] < 0.9 * highest) ++rough;
  while (rough < last_lag && correlation[rough + 1] >= correlation[rough]) ++rough;
  const size_t multiple = (last_lag + rough / 4) / rough;
  if (multiple <= 1) return static_cast<double>(rough);
  const size_t peak =
      HighestLag(correlation, multiple * rough - rough / 4, multiple * rough + rough / 4);
  return static_cast<double>(peak) / static_cast<double>(multiple);
}

}  // namespace

HeardSound Listen(std::span<const int16_t> mono, int32_t sample_rate, int32_t threshold) {
  const size_t window = static_cast<size_t>(sample_rate) / 200;
  HeardSound heard;
  std::vector<bool> windows;
  size_t quiet_windows = 0;
  size_t longest_quiet_windows = 0;
  for (size_t start = 0; start + window <= mono.size(); start += window) {
    const int32_t peak = test_support::PeakOf(mono.subspan(start, window));
    heard.peak = std::max(heard.peak, peak);
    const bool sounding = peak > threshold;
    quiet_windows = sounding ? 0 : quiet_windows + 1;
    longest_quiet_windows = std::max(longest_quiet_windows, quiet_windows);
    if (sounding && !windows.empty() && !windows.back()) ++heard.onsets;
    windows.push_back(sounding);
  }
  heard.tone_hz = ToneHz(mono, sample_rate, threshold);
  if (windows.empty()) return heard;
  const double window_seconds = static_cast<double>(window) / sample_rate;
  heard.sounding_fraction = static_cast<double>(std::count(windows.begin(), windows.end(), true)) /
                            static_cast<double>(windows.size());
  heard.longest_quiet_seconds = static_cast<double>(longest_quiet_windows) * window_seconds;
  heard.median_sound_seconds =
      static_cast<double>(MedianOf(WholeRunsOf(windows, true))) * window_seconds;
  heard.median_quiet_seconds =
      static_cast<double>(MedianOf(WholeRunsOf(windows, false))) * window_seconds;
  // Periods up to two seconds: longer than any beep, and short enough to keep
  // a long recording quick to look at.
  heard.repeat_period_seconds = RepeatPeriodOf(windows, 2 * 200) * window_seconds;
  return heard;
}

std::vector<ZeroRun> ZeroRunsInside(std::span<const int16_t> mono, int32_t sample_rate) {
  const size_t shortest = static_cast<size_t>(sample_rate) / 1000;
  std::vector<ZeroRun> runs;
  size_t start = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    if (mono[i] != 0) {
      if (start > 0 && i - start >= shortest) runs.push_back({start, i - start});
      start = i + 1;
    }
  }
  return runs;
}

namespace {

// The quiet run [from, until) widened to the quiet samples on either side,
// which the windows around it began or ended with.
ZeroRun WidenedQuietRun(std::span<const int16_t> mono, size_t from, size_t until,
                        int32_t quiet_peak) {
  while (from > 0 && std::abs(mono[from - 1]) <= quiet_peak) --from;
  while (until < mono.size() && std::abs(mono[until]) <= quiet_peak) ++until;
  return {from, until - from};
}

// The runs of quiet windows of `window` samples with sound on both sides.
std::vector<ZeroRun> QuietWindowRunsInside(std::span<const int16_t> mono, size_t window,
                                           int32_t quiet_peak) {
  std::vector<ZeroRun> runs;
  bool sound_before = false;
  size_t quiet_from = 0;
  for (size_t start = 0; start + window <= mono.size(); start += window) {
    if (test_support::PeakOf(mono.subspan(start, window)) <= quiet_peak) continue;
    if (sound_before && start > quiet_from)
      runs.push_back(WidenedQuietRun(mono, quiet_from, start, quiet_peak));
    sound_before = true;
    quiet_from = start + window;
  }
  return runs;
}

// The frequency of a steady tone from its upward zero crossings, interpolated
// between samples, where each counts only once the wave has come from below
// -`margin` and goes on above +`margin`: a late delivery that a server fills
// with a moment of zeros while the wave is below zero is no crossing.
double SteadyFrequencyOf(std::span<const int16_t> samples, int32_t sample_rate, int32_t margin) {
  double first = 0.0;
  double last = 0.0;
  double crossing = -1.0;  // where the wave last crossed zero upwards, or -1
  int32_t periods = -1;
  bool came_from_below = false;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] < -margin) {
      came_from_below = true;
      crossing = -1.0;
    }
    if (came_from_below && samples[i - 1] < 0 && samples[i] >= 0) {
      crossing = (i - 1) + static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
    }
    if (crossing >= 0.0 && samples[i] > margin) {
      if (periods < 0) first = crossing;
      last = crossing;
      ++periods;
      came_from_below = false;
      crossing = -1.0;
    }
  }
  if (periods < 1) return 0.0;
  return periods * sample_rate / (last - first);
}

}  // namespace

std::vector<ZeroRun> DropoutsInside(std::span<const int16_t> mono, int32_t sample_rate,
                                    int32_t quiet_peak) {
  std::vector<ZeroRun> runs = ZeroRunsInside(mono, sample_rate);
  const std::vector<ZeroRun> quiet =
      QuietWindowRunsInside(mono, static_cast<size_t>(sample_rate) / 200, quiet_peak);
  runs.insert(runs.end(), quiet.begin(), quiet.end());
  std::sort(runs.begin(), runs.end(),
            [](const ZeroRun& a, const ZeroRun& b) { return a.start < b.start; });
  std::vector<ZeroRun> joined;
  for (const ZeroRun& run : runs) {
    if (!joined.empty() && run.start <= joined.back().start + joined.back().length) {
      const size_t end =
          std::max(joined.back().start + joined.back().length, run.start + run.length);
      joined.back().length = end - joined.back().start;
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

HeardTone ListenToTone(std::span<const int16_t> mono, int32_t sample_rate, double expected_hz,
                       const std::vector<ZeroRun>& dropouts) {
  HeardTone tone;
  size_t weight = 0;
  // Only pieces that hold a whole wave give a frequency; a slow tone cut by
  // many dropouts leaves pieces that do not.
  size_t waving_weight = 0;
  size_t from = 0;
  auto measure = [&](size_t until) {
    // Pieces shorter than a few waves say little about the tone.
    if (until > from && until - from >= static_cast<size_t>(sample_rate / 50)) {
      const std::span<const int16_t> piece = mono.subspan(from, until - from);
      // An eighth of the peak: far above any hiss, far below the wave's top.
      const int32_t margin = std::max(1, test_support::PeakOf(piece) / 8);
      const double hz = SteadyFrequencyOf(piece, sample_rate, margin);
      tone.hz += hz * piece.size();
      waving_weight += hz > 0.0 ? piece.size() : 0;
      tone.level += test_support::AmplitudeAt(piece, expected_hz, sample_rate) * piece.size();
      weight += piece.size();
    }
  };
  for (const ZeroRun& dropout : dropouts) {
    measure(dropout.start);
    from = dropout.start + dropout.length;
  }
  measure(mono.size());
  if (waving_weight > 0) tone.hz /= static_cast<double>(waving_weight);
  if (weight > 0) tone.level /= static_cast<double>(weight);
  return tone;
}

}  // namespace lullbrook
