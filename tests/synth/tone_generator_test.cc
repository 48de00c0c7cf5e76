/*
 * Checks the sine generator and the alarm beep sample by sample. Each ToneCase is synthesized and
 * its image is decoded with SamplesOf, which works independently of the writer. The sample count,
 * the leading and trailing samples, and the extreme values are then compared with known numbers.
 * Further tests pin where the beep's tone ends, show that rendering the same tone twice gives
 * identical bytes, and fix three single values of ToneSample.
 */
#include "synth/tone_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "synth/sound_recipe.h"
#include "tests/synth/wav_reader.h"

namespace lullbrook {
namespace {

using test_support::SamplesOf;

// One expected rendering: first holds the opening samples, last the closing samples in forward
// order, and peak the largest value, whose negation must also be the smallest.
struct ToneCase {
  const char* name;
  SoundRecipe recipe;
  size_t count;
  std::vector<int16_t> first;
  std::vector<int16_t> last;
  int16_t peak;
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class ToneTest : public testing::TestWithParam<ToneCase> {};

TEST_P(ToneTest, SamplesMatchTheirKnownValues) {
  const ToneCase& tone = GetParam();
  NoiseSource noise;
  const auto sound = SynthesizeSound(tone.recipe, noise);
  ASSERT_TRUE(sound.has_value());
  const std::vector<int16_t> samples = SamplesOf(sound->Image());
  ASSERT_EQ(samples.size(), tone.count);
  EXPECT_TRUE(std::equal(tone.first.begin(), tone.first.end(), samples.begin()));
  // Reverse iterators line up the end of last with the end of samples; for Sine46Hz the final four
  // samples must be -551, -367, -184, 0.
  EXPECT_TRUE(std::equal(tone.last.rbegin(), tone.last.rend(), samples.rbegin()));
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_EQ(*high, tone.peak);
  // The waveform must be symmetric: a maximum of 28000 requires a minimum of exactly -28000.
  EXPECT_EQ(*low, -tone.peak);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneTest,
    testing::Values(
        ToneCase{"Sine46Hz",
                 {Generator::kSineTone, 46},
                 44100,
                 {184, 367, 550, 734, 917},
                 {-551, -367, -184, 0},
                 28000},
        ToneCase{"Sine440Hz",
                 {Generator::kSineTone, 440},
                 44100,
                 {1754, 3501, 5235},
                 {-3505, -1758, -4},
                 28000},
        ToneCase{"Sine432Hz",
                 {Generator::kSineTone, 432},
                 44100,
                 {1722, 3438, 5141},
                 {-3442, -1726, -4},
                 28000},
        ToneCase{"AlarmBeep", kAlarmBeepRecipe, 16600, {1396, 2788, 4173}, {0, 0, 0}, 27991}),
    [](const testing::TestParamInfo<ToneCase>& info) { return info.param.name; });

// The beep has 16600 samples. The tone runs through index 11087 and everything after it is zero.
// The last three tone samples, -2789, -1396 and -1, nearly mirror the first ones negated.
TEST(AlarmBeep, ToneOfWholePeriodsThenSilence) {
  NoiseSource noise;
  const auto sound = SynthesizeSound(kAlarmBeepRecipe, noise);
  ASSERT_TRUE(sound.has_value());
  const std::vector<int16_t> samples = SamplesOf(sound->Image());
  ASSERT_EQ(samples.size(), 16600u);
  EXPECT_EQ(samples[11085], -2789);
  EXPECT_EQ(samples[11086], -1396);
  EXPECT_EQ(samples[11087], -1);
  EXPECT_TRUE(
      std::all_of(samples.begin() + 11088, samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(ToneGenerator, SameToneTwiceIsByteIdentical) {
  NoiseSource noise;
  const auto first = SynthesizeSound({Generator::kSineTone, 432}, noise);
  // The same NoiseSource is used for both renders, so this also shows that a sine tone does not
  // depend on what the first call did to that source.
  const auto second = SynthesizeSound({Generator::kSineTone, 432}, noise);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(std::ranges::equal(first->Image(), second->Image()));
}

TEST(ToneGenerator, SampleZeroIsDiscardedAndWholePeriodPointIsNotPositive) {
  // Index 0 gives 0; index 44100, exactly one second of 440 whole periods, gives -4 rather than a
  // positive value; the next index is positive again.
  EXPECT_EQ(ToneSample(440, 0), 0);
  EXPECT_EQ(ToneSample(440, 44100), -4);
  EXPECT_GT(ToneSample(440, 44101), 0);
}

}  // namespace
}  // namespace lullbrook
