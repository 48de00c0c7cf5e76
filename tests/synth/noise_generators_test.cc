#include "synth/noise_generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "synth/random_source.h"
#include "synth/sound_recipe.h"
#include "tests/synth/wav_reader.h"

namespace lullbrook {
namespace {

using test_support::SamplesOf;

std::vector<int16_t> Generate(const SoundRecipe& recipe, NoiseSource& noise) {
  const auto sound = SynthesizeSound(recipe, noise);
  EXPECT_TRUE(sound.has_value());
  return sound ? SamplesOf(sound->Image()) : std::vector<int16_t>{};
}

// Ends on a zero at or after `limit`, with no zero in between.
void ExpectEndsOnFirstZeroAfter(const std::vector<int16_t>& samples, size_t limit) {
  ASSERT_GT(samples.size(), limit);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_TRUE(
      std::none_of(samples.begin() + limit, samples.end() - 1, [](int16_t s) { return s == 0; }));
}

TEST(BlendAndDamping, EachStepIsRoundedToDouble) {
  // A wider or fused computation would give 1, -1, 3, 1 and 3.
  EXPECT_EQ(BlendTowards(0, 50), 2);
  EXPECT_EQ(BlendTowards(0, -50), -2);
  EXPECT_EQ(BlendTowards(1, 51), 2);  // 2.5, tie to even
  EXPECT_EQ(DampStep(50, 0.93), 4);   // 3.5, tie to even
  EXPECT_EQ(DampStep(50, 0.99), 0);   // 0.5, tie to even
  EXPECT_EQ(DampStep(250, 0.99), 2);
}

TEST(BlendAndDamping, TheWalksTableKeepsWhatEachDrawWouldKeep) {
  for (double damping : {0.99, 0.93}) {
    SCOPED_TRACE(damping);
    const DampedDraws damped(damping);
    for (int32_t draw = 0; draw <= kLargestSpread; ++draw)
      ASSERT_EQ(damped[draw], DampStep(draw, damping)) << "draw " << draw;
  }
}

TEST(WhiteNoise, CountAndRange) {
  NoiseSource noise;
  noise.random.Seed(7);
  const std::vector<int16_t> samples = Generate({Generator::kWhiteNoise}, noise);
  ASSERT_EQ(samples.size(), 882001u);
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_EQ(*low, -32766);  // -32768 and -32767 are redrawn
  EXPECT_EQ(*high, 32766);
}

// Records the first value it hands out, to check the first brownish sample.
class RecordingSource {
 public:
  explicit RecordingSource(uint32_t seed) : random_(seed) {}
  void Seed(uint32_t seed) { random_.Seed(seed); }
  int32_t UniformInt(int32_t low, int32_t high) {
    const int32_t value = random_.UniformInt(low, high);
    if (draws_++ == 0) first_ = value;
    return value;
  }
  int32_t first() const { return first_; }

 private:
  RandomSource random_;
  int64_t draws_ = 0;
  int32_t first_ = 0;
};

TEST(BrownishNoise, StartsNearZeroEndsOnItsFirstZeroAfterTheLimit) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    RecordingSource random(seed);
    auto buffer = SoundBuffer::Obtain();
    const int32_t count = GenerateBrownishNoise(ImageSamples(buffer->Data()), random);
    WriteWavHeader(buffer->Data(), count);
    const std::vector<int16_t> samples =
        SamplesOf({buffer->Data(), static_cast<size_t>(44 + 2 * count)});
    EXPECT_EQ(samples.front(), BlendTowards(0, 32767 - random.first()));
    EXPECT_LE(std::abs(samples.front()), 983);
    ExpectEndsOnFirstZeroAfter(samples, 882000);
    for (size_t i = 1; i < samples.size(); ++i)
      ASSERT_LE(std::abs(samples[i] - samples[i - 1]), 1966);
  }
}

TEST(BrownNoise, BoundedWalkEndingOnItsFirstZeroAfterTheLimit) {
  for (double damping : {0.99, 0.93}) {
    NoiseSource noise;
    const std::vector<int16_t> samples = Generate({Generator::kBrownNoise, 0, damping}, noise);
    ExpectEndsOnFirstZeroAfter(samples, 4410000);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(),
                            [](int16_t s) { return s > -32000 && s < 32000; }));
  }
}

TEST(BrownNoise, FirstGenerationOfARunIsTheSameEveryRun) {
  // Two unseeded sources start from different states; the clock's first
  // reading (0) seeds both alike.
  NoiseSource one;
  NoiseSource two;
  EXPECT_EQ(Generate({Generator::kBrownNoise, 0, 0.99}, one),
            Generate({Generator::kBrownNoise, 0, 0.99}, two));
}

TEST(NoiseGenerators, TwoGenerationsInOneRunDiffer) {
  for (const SoundRecipe& recipe :
       {SoundRecipe{Generator::kWhiteNoise}, SoundRecipe{Generator::kBrownishNoise},
        SoundRecipe{Generator::kBrownNoise, 0, 0.93}}) {
    NoiseSource noise;
    const std::vector<int16_t> first = Generate(recipe, noise);
    EXPECT_NE(first, Generate(recipe, noise));
  }
}

// A scripted source: every draw gives its lower bound, except the brown
// walk's +-1000 step: +1, then alternately +1 and -1, so the walk sits on 1
// and 2 forever and never lands on 0.
class NeverZeroSource {
 public:
  void Seed(uint32_t) {}
  int32_t UniformInt(int32_t low, int32_t high) {
    if (low != 0 || high != 2000) return low;
    const int64_t step = step_++;
    return (step > 0 && step % 2 == 0) ? 999 : 1001;
  }

 private:
  int64_t step_ = 0;
};

TEST(NoiseGenerators, StopAtTheBlocksCapacityWhenNoZeroComes) {
  // Guard bytes past the block catch any write beyond it.
  constexpr size_t kGuard = 64;
  auto block = std::make_unique<uint8_t[]>(SoundBuffer::kBytes + kGuard);
  std::fill_n(block.get() + SoundBuffer::kBytes, kGuard, uint8_t{0xA5});
  NeverZeroSource random;
  ElapsedClock clock;

  EXPECT_EQ(GenerateBrownNoise(ImageSamples(block.get()), 0.99, random, clock),
            SoundBuffer::kSampleCapacity);
  // Always drawing 1 keeps the brownish noise climbing towards 32766.
  EXPECT_EQ(GenerateBrownishNoise(ImageSamples(block.get()), random), SoundBuffer::kSampleCapacity);
  EXPECT_EQ(SoundBuffer::kSampleCapacity, 4999978);
  EXPECT_TRUE(std::all_of(block.get() + SoundBuffer::kBytes,
                          block.get() + SoundBuffer::kBytes + kGuard,
                          [](uint8_t b) { return b == 0xA5; }));
}

}  // namespace
}  // namespace lullbrook
