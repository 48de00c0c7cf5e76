// The measures the end-to-end checkers take of recordings, on made-up sounds
// with and without the dropouts a busy sound server leaves.
#include "tests/support/heard_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;

// `seconds` of a tone of `hz` at `amplitude`, sounding `on` seconds out of
// every `on` + `off` (all the time where `off` is 0).
std::vector<int16_t> Beeping(double hz, double on, double off, double seconds,
                             double amplitude = 28000.0) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const bool sounding = std::fmod(t, on + off) < on;
    samples[i] = static_cast<int16_t>(
        sounding ? std::lround(amplitude * std::sin(2.0 * std::numbers::pi * hz * t)) : 0);
  }
  return samples;
}

// Zeros in place of `seconds` of sound from `at` seconds on, as a server
// fills in for a client that delivered late.
void DropOut(std::vector<int16_t>& samples, double at, double seconds) {
  const auto from = static_cast<size_t>(at * kRate);
  for (size_t i = from; i < from + static_cast<size_t>(seconds * kRate); ++i) samples[i] = 0;
}

struct BeepCase {
  std::string name;
  double on;
  double off;
  std::vector<double> dropouts;  // each 30 ms, starting at these seconds
};

void PrintTo(const BeepCase& beep, std::ostream* out) { *out << beep.name; }

class RepeatingBeepTest : public testing::TestWithParam<BeepCase> {};

TEST_P(RepeatingBeepTest, PeriodAndLengthsAreHeardThroughDropouts) {
  const BeepCase& beep = GetParam();
  std::vector<int16_t> samples = Beeping(350.0, beep.on, beep.off, 3.5);
  for (double at : beep.dropouts) DropOut(samples, at, 0.03);
  const HeardSound heard = Listen(samples, kRate);
  EXPECT_NEAR(heard.repeat_period_seconds, beep.on + beep.off, 0.003);
  EXPECT_NEAR(heard.median_sound_seconds, beep.on, 0.01);
  EXPECT_NEAR(heard.median_quiet_seconds, beep.off, 0.01);
  EXPECT_NEAR(heard.tone_hz, 350.0, 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Beeps, RepeatingBeepTest,
    testing::Values(BeepCase{"AlarmBeep", 0.251, 0.125, {}},
                    BeepCase{"AlarmBeepWithDropouts", 0.251, 0.125, {0.1, 1.2, 2.7}},
                    BeepCase{"FasterBeepWithDropouts", 0.2, 0.1, {0.05, 1.6}},
                    BeepCase{"SlowerBeep", 0.3, 0.2, {}}),
    [](const testing::TestParamInfo<BeepCase>& info) { return info.param.name; });

TEST(HeardSoundTest, ASteadyToneDoesNotRepeat) {
  const HeardSound heard = Listen(Beeping(440.0, 1.0, 0.0, 1.0), kRate);
  EXPECT_EQ(heard.repeat_period_seconds, 0.0);
  EXPECT_EQ(heard.onsets, 0);
  EXPECT_EQ(heard.sounding_fraction, 1.0);
}

TEST(HeardSoundTest, ZeroRunsInsideTheSoundAreFoundButNotSilenceAtTheEnds) {
  std::vector<int16_t> samples(kRate / 10, 0);  // silence before the sound
  const std::vector<int16_t> tone = Beeping(440.0, 1.0, 0.0, 1.0);
  samples.insert(samples.end(), tone.begin(), tone.end());
  samples.resize(samples.size() + kRate / 10, 0);  // and after it
  DropOut(samples, 0.3, 0.02);
  DropOut(samples, 0.7, 0.0005);  // shorter than a millisecond: a wave's own zeros
  const std::vector<ZeroRun> runs = ZeroRunsInside(samples, kRate);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(static_cast<double>(runs[0].start) / kRate, 0.3, 0.001);
  EXPECT_NEAR(static_cast<double>(runs[0].length) / kRate, 0.02, 0.001);
}

TEST(HeardSoundTest, AToneIsMeasuredBetweenItsDropouts) {
  std::vector<int16_t> samples = Beeping(440.0, 1.0, 0.0, 1.0);
  DropOut(samples, 0.2, 0.04);
  DropOut(samples, 0.61, 0.1);
  const std::vector<ZeroRun> dropouts = ZeroRunsInside(samples, kRate);
  EXPECT_EQ(dropouts.size(), 2u);
  const HeardTone heard = ListenToTone(samples, kRate, 440.0, dropouts);
  EXPECT_NEAR(heard.hz, 440.0, 0.5);
  EXPECT_NEAR(heard.level, 28000.0, 28000.0 * 0.02);
}

// A gap in the tone where only a faint hiss sounds, as pipewire-pulse leaves
// where a client delivered late and it resampled the edges.
void HissInstead(std::vector<int16_t>& samples, double at, double seconds) {
  DropOut(samples, at, seconds);
  const auto from = static_cast<size_t>(at * kRate);
  for (size_t i = from; i < from + static_cast<size_t>(seconds * kRate); ++i)
    samples[i] = static_cast<int16_t>(i % 7 * 10 - 30);
}

TEST(HeardSoundTest, AToneIsMeasuredBetweenItsGapsOfZerosOrHiss) {
  std::vector<int16_t> samples = Beeping(440.0, 1.0, 0.0, 1.0);
  DropOut(samples, 0.2, 0.04);
  HissInstead(samples, 0.5, 0.03);
  HissInstead(samples, 0.61, 0.1);
  const std::vector<ZeroRun> dropouts = DropoutsInside(samples, kRate, 100);
  ASSERT_EQ(dropouts.size(), 3u);
  EXPECT_NEAR(static_cast<double>(dropouts[1].start) / kRate, 0.5, 0.006);
  EXPECT_NEAR(static_cast<double>(dropouts[2].length) / kRate, 0.1, 0.011);
  const HeardTone heard = ListenToTone(samples, kRate, 440.0, dropouts);
  EXPECT_NEAR(heard.hz, 440.0, 0.5);
  EXPECT_NEAR(heard.level, 28000.0, 28000.0 * 0.02);
}

TEST(HeardSoundTest, MomentsOfZerosBelowZeroAreNoWavesOfASlowTone) {
  std::vector<int16_t> samples = Beeping(0.99773, 6.0, 0.0, 6.0);
  // Half a millisecond of zeros at the bottom of each of the five whole waves.
  for (int wave = 0; wave < 5; ++wave) DropOut(samples, (0.75 + wave) / 0.99773, 0.0005);
  const HeardTone heard =
      ListenToTone(samples, kRate, 0.99773, DropoutsInside(samples, kRate, 100));
  EXPECT_NEAR(heard.hz, 0.99773, 0.99773 * 0.01);
}

TEST(HeardSoundTest, ASlowToneHasNoGapsWhereItCrossesZero) {
  const std::vector<int16_t> samples = Beeping(0.99773, 6.0, 0.0, 6.0);
  EXPECT_TRUE(DropoutsInside(samples, kRate, 100).empty());
}

}  // namespace
}  // namespace lullbrook
