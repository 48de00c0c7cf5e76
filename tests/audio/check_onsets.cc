// Checks a recording of play_onsets (raw signed 16-bit little-endian stereo
// at 44100, of which the left channel is heard) against the sounds as they
// are generated:
// - the tone, the beep and the brown row each begin, after silence, with
//   their first samples as written: nothing of them is lost;
// - once the tone beside the brown row is stopped, the brown row plays on
//   alone, exactly, without a jump where the tone ends, and the tone is heard
//   for as long as it played (PLAYED_MS, from its PLAY to its STOP), not
//   100 ms longer: the sound queued behind the STOP was mixed again without
//   it, not played out first.
// Usage: check_onsets RECORDING PLAYED_MS
// Exits 0 when all holds, 1 when not, and 3 when not while the recording
// shows a dropout, so that the caller may take the recording again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "audio/audio_output.h"
#include "audio/peak_limiter.h"
#include "tests/audio/onset_script.h"
#include "tests/support/heard_sound.h"
#include "tests/support/raw_recording.h"

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;
// Parts are apart by at least this much exact silence; the beep's own pause
// is shorter.
constexpr size_t kPartGap = kRate / 5;
// How many first samples must be as written.
constexpr size_t kOnsetSamples = 64;
// Rounding of a sound mixed at a volume below 100.
constexpr int32_t kRounding = 2;
// Frames the limiter holds back.
constexpr size_t kLimiterDelay = PeakLimiter::kLookAheadFrames;
// Samples compared at a time to place the brown row.
constexpr size_t kWindow = 256;
// How far the tone's heard length may be from its played length: the sound
// server's latency after the PLAY and after the STOP differ by a few
// milliseconds (tens on a busy machine), where a STOP played out behind the
// queue ends 100 ms late.
constexpr double kHeardLengthSlackMs = 60.0;

// The stretches of the recording between runs of kPartGap exact zeros, each
// from its first sample that is not zero.
std::vector<std::span<const int16_t>> PartsOf(std::span<const int16_t> recording) {
  std::vector<std::span<const int16_t>> parts;
  size_t zeros = kPartGap;
  size_t start = 0;
  for (size_t i = 0; i < recording.size(); ++i) {
    if (recording[i] != 0) {
      if (zeros >= kPartGap) start = i;
      zeros = 0;
      continue;
    }
    if (++zeros == kPartGap) parts.push_back(recording.subspan(start, i + 1 - kPartGap - start));
  }
  return parts;
}

// The brown row as mixed at its volume, from `shift` samples on.
class BrownRow {
 public:
  BrownRow()
      : samples_(test_support::OnsetScriptSamples({Generator::kBrownNoise, 0, 0.99})),
        gain_(GainFactorOf(test_support::kBrownRowVolume)) {}
  int32_t At(size_t index) const {
    return static_cast<int32_t>(std::lrint(samples_[index % samples_.size()] * gain_));
  }
  std::vector<int16_t> First(size_t count) const {
    std::vector<int16_t> first(count);
    for (size_t i = 0; i < count; ++i) first[i] = static_cast<int16_t>(At(i));
    return first;
  }
  // The largest difference between `heard` and the row shifted by `shift`.
  int32_t Residual(std::span<const int16_t> heard, size_t first, size_t shift) const {
    int32_t largest = 0;
    for (size_t i = first; i < first + kWindow; ++i)
      largest = std::max(largest, std::abs(heard[i] - At(i + shift)));
    return largest;
  }

 private:
  std::vector<int16_t> samples_;
  double gain_;
};

bool BeginsAsWritten(const char* name, std::span<const int16_t> part,
                     std::span<const int16_t> written, int32_t tolerance = 0) {
  for (size_t i = 0; i < kOnsetSamples; ++i) {
    if (i < part.size() && std::abs(part[i] - written[i]) <= tolerance) continue;
    std::printf("check_onsets: the %s begins with %d at sample %zu where %d is written\n", name,
                i < part.size() ? part[i] : 0, i, written[i]);
    return false;
  }
  std::printf("check_onsets: the %s begins with its first %zu samples as written (%d, %d, %d)\n",
              name, kOnsetSamples, part[0], part[1], part[2]);
  return true;
}

// Where the tone beside the brown row was stopped: the brown row plays alone
// from the returned sample to the end of `part`, shifted by `shift`.
struct Splice {
  size_t at = 0;
  size_t shift = 0;
};

std::optional<Splice> BrownAloneAtTheEnd(std::span<const int16_t> part, const BrownRow& brown) {
  if (part.size() < kRate / 2) return std::nullopt;
  const size_t tail = part.size() - kRate / 10 - kWindow;
  for (size_t shift = 0; shift < kRate; ++shift) {
    if (brown.Residual(part, tail, shift) > kRounding) continue;
    size_t at = tail;
    while (at > 0 && std::abs(part[at - 1] - brown.At(at - 1 + shift)) <= kRounding) --at;
    return Splice{at, shift};
  }
  return std::nullopt;
}

// Where the brown row, from its first sample, stops being heard alone: where
// the tone beside it begins.
size_t ToneStart(std::span<const int16_t> part, const BrownRow& brown) {
  size_t at = 0;
  while (at < part.size() && std::abs(part[at] - brown.At(at)) <= kRounding) ++at;
  return at;
}

bool StopHeardAtOnce(std::span<const int16_t> part, double played_ms) {
  const BrownRow brown;
  if (!BeginsAsWritten("brown row", part, brown.First(kOnsetSamples), kRounding)) return false;
  const std::optional<Splice> alone = BrownAloneAtTheEnd(part, brown);
  if (!alone || alone->at < kLimiterDelay + kWindow) {
    std::puts("check_onsets: the brown row is not heard alone after the STOP");
    return false;
  }
  // Just before the splice (and the limiter's delay, which still holds the
  // tone as it was rendered last) the tone sounds over the brown row, placed
  // where it played then: the tone is all that remains.
  const size_t window = alone->at - kLimiterDelay - kWindow;
  size_t before = 0;
  int32_t least = INT32_MAX;
  for (size_t shift = 0; shift <= alone->shift; ++shift) {
    const int32_t residual = brown.Residual(part, window, shift);
    if (residual < least) least = residual, before = shift;
  }
  const int32_t tone_peak =
      static_cast<int32_t>(std::lrint(28000 * GainFactorOf(test_support::kBesideToneVolume)));
  const double heard_ms = static_cast<double>(alone->at - ToneStart(part, brown)) / 44.1;
  std::printf(
      "check_onsets: the tone ends at %.1f ms into the brown row, heard for %.1f ms of the "
      "%.1f ms it played; the brown row plays on alone from sample %zu of its sound, where "
      "before the tone's end it was at %zu (%.1f ms apart); the tone before it peaks at %d\n",
      alone->at / 44.1, heard_ms, played_ms, alone->at + alone->shift, alone->at + before,
      (alone->shift - before) / 44.1, least);
  return before == alone->shift && std::abs(heard_ms - played_ms) <= kHeardLengthSlackMs &&
         least >= tone_peak / 2 && least <= tone_peak + kRounding;
}

int CheckOnsets(const char* path, double played_ms) {
  const std::vector<int16_t> recording = ReadRawRecording(path);
  const auto parts = PartsOf(recording);
  if (parts.size() != 3) {
    std::printf("check_onsets: %zu parts heard where 3 were played\n", parts.size());
    return 1;
  }
  const std::vector<int16_t> tone = test_support::OnsetScriptSamples(test_support::kOnsetTone);
  const std::vector<int16_t> beep = test_support::OnsetScriptSamples(kAlarmBeepRecipe);
  const bool held = BeginsAsWritten("tone", parts[0], tone) &
                    BeginsAsWritten("beep", parts[1], beep) & StopHeardAtOnce(parts[2], played_ms);
  if (held) return 0;
  return ZeroRunsInside(recording, kRate).empty() ? 1 : 3;
}

}  // namespace
}  // namespace lullbrook

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: check_onsets RECORDING PLAYED_MS\n"), 2;
  return lullbrook::CheckOnsets(argv[1], std::atof(argv[2]));
}
