#include "audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lullbrook {
namespace {

constexpr int32_t kDelay = PeakLimiter::kLookAheadFrames - 1;
constexpr int32_t kRate = 44100;

// Stereo frames with the same sample on both channels.
std::vector<float> Frames(int32_t count, const std::function<double(int32_t)>& sample) {
  std::vector<float> frames(2 * static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    frames[2 * i] = frames[2 * i + 1] = static_cast<float>(sample(i));
  }
  return frames;
}

double Sine(double frequency, double amplitude, int32_t i) {
  return amplitude * std::sin(2.0 * M_PI * frequency * i / kRate);
}

// Rows and beep through the limiter, in blocks of `block` frames.
struct Limited {
  std::vector<float> rows;
  std::vector<float> beep;
};
Limited Limit(std::vector<float> rows, std::vector<float> beep, size_t block = 512) {
  PeakLimiter limiter;
  for (size_t at = 0; at < rows.size(); at += 2 * block) {
    const size_t count = std::min(2 * block, rows.size() - at);
    limiter.Process(std::span(rows).subspan(at, count), std::span(beep).subspan(at, count));
  }
  return {std::move(rows), std::move(beep)};
}

double LargestSumOf(const Limited& limited) {
  double largest = 0.0;
  for (size_t i = 0; i < limited.rows.size(); ++i) {
    largest = std::max(largest, std::abs(double{limited.rows[i]} + limited.beep[i]));
  }
  return largest;
}

TEST(PeakLimiterTest, BelowTheCeilingEverySampleOnlyComesLaterUnchanged) {
  // 28000 and 3200 of full scale: 31200, under the ceiling.
  const auto input = Frames(
      kRate, [](int32_t i) { return Sine(440, 28000.0 / 32768, i) + Sine(97, 3200.0 / 32768, i); });
  const auto beep = Frames(kRate, [](int32_t i) { return Sine(350, 800.0 / 32768, i); });
  const Limited limited = Limit(input, beep, 300);
  for (size_t i = 2 * kDelay; i < input.size(); ++i) {
    ASSERT_EQ(limited.rows[i], input[i - 2 * kDelay]) << "frame " << i / 2;
    ASSERT_EQ(limited.beep[i], beep[i - 2 * kDelay]) << "frame " << i / 2;
  }
}

struct OverCase {
  std::string name;
  std::function<double(int32_t)> rows;
  std::function<double(int32_t)> beep;
};
void PrintTo(const OverCase& over, std::ostream* out) { *out << over.name; }

class PeakLimiterOverTest : public testing::TestWithParam<OverCase> {};

TEST_P(PeakLimiterOverTest, TheSumNeverPassesTheCeilingAndTheBeepIsUntouched) {
  const OverCase& over = GetParam();
  const auto beep = Frames(kRate, over.beep);
  const Limited limited = Limit(Frames(kRate, over.rows), beep);
  EXPECT_LE(LargestSumOf(limited), PeakLimiter::kCeiling);
  for (size_t i = 2 * kDelay; i < beep.size(); ++i) {
    ASSERT_EQ(limited.beep[i], beep[i - 2 * kDelay]) << "frame " << i / 2;
  }
}

// An onset at full level, half a second in.
double Onset(int32_t i, double frequency) {
  return i < kRate / 2 ? 0.0 : Sine(frequency, 28000.0 / 32768, i);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, PeakLimiterOverTest,
    testing::Values(
        OverCase{"TwoTonesInPhase", [](int32_t i) { return Sine(441, 60000.0 / 32768, i); },
                 [](int32_t) { return 0.0; }},
        OverCase{"A46HzOnsetOverA440HzTone",
                 [](int32_t i) { return Sine(440, 28000.0 / 32768, i) + Onset(i, 46); },
                 [](int32_t) { return 0.0; }},
        OverCase{"ABeepOnsetOverLoudRows", [](int32_t i) { return Sine(97, 31000.0 / 32768, i); },
                 [](int32_t i) { return Onset(i, 350); }},
        OverCase{"ASquareStepToTwiceFullScale",
                 [](int32_t i) { return i < kRate / 3 ? 0.1 : (i % 100 < 50 ? 2.0 : -2.0); },
                 [](int32_t) { return 0.0; }}),
    [](const auto& info) { return info.param.name; });

// The server may add the beep's stream a little earlier or later than the
// rows': kept room for the beep's peak holds whatever the offset.
TEST(PeakLimiterTest, RoomKeptForTheBeepHoldsWhereverItsPeaksFall) {
  constexpr double kBeepPeak = 28000.0 / 32768;
  const auto rows = Frames(kRate, [](int32_t i) { return Sine(97, 31000.0 / 32768, i); });
  PeakLimiter limiter;
  std::vector<float> limited = rows;
  std::vector<float> silence(rows.size());
  limiter.Process(limited, silence, kBeepPeak);
  const float largest = *std::max_element(
      limited.begin(), limited.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  // In 16-bit steps, as the streams leave the program.
  const int64_t room = std::lrint(std::abs(largest) * 32768);
  EXPECT_LE(room + 28000, 32100);
  EXPECT_GT(room + 28000, 32100 * 99 / 100) << "no lower than needed";
}

TEST(PeakLimiterTest, AfterAPeakTheRowsComeBackToExactlyTheirLevel) {
  // A loud burst of a tenth of a second, then a quiet tone.
  const auto input = Frames(kRate, [](int32_t i) {
    return Sine(441, i < kRate / 10 ? 50000.0 / 32768 : 10000.0 / 32768, i);
  });
  const Limited limited = Limit(input, std::vector<float>(input.size()));
  // Turned down during the burst only as far as the ceiling needs...
  const auto burst = std::span(limited.rows).subspan(2 * kRate / 50, 2 * kRate / 20);
  const double burst_peak = std::abs(*std::max_element(
      burst.begin(), burst.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
  EXPECT_LE(burst_peak, PeakLimiter::kCeiling);
  EXPECT_GT(burst_peak, 0.95 * PeakLimiter::kCeiling);
  // ... and half a second later unchanged again.
  for (size_t i = 2 * static_cast<size_t>(kRate * 6 / 10); i < input.size(); ++i) {
    ASSERT_EQ(limited.rows[i], input[i - 2 * kDelay]) << "frame " << i / 2;
  }
}

}  // namespace
}  // namespace lullbrook
