/*
 * Checks the WAV image the writer builds: the exact 44-byte header of one tone, the agreement of
 * the three length fields for every generator, the little-endian byte writers, tie-to-even
 * rounding, and that a sound whose buffer cannot be allocated fails before any generator runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory_resource>

#include "synth/exact_arithmetic.h"
#include "synth/sound_recipe.h"
#include "synth/wav_writer.h"
#include "tests/synth/wav_reader.h"

namespace lullbrook {
namespace {

using test_support::Le32At;

TEST(WavImage, HeaderOfThe46HzToneIsByteExact) {
  NoiseSource noise;
  const auto sound = SynthesizeSound({Generator::kSineTone, 46}, noise);
  ASSERT_TRUE(sound.has_value());
  const std::array<uint8_t, 44> expected{
      0x52, 0x49, 0x46, 0x46, 0xAC, 0x58, 0x01, 0x00, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6D, 0x74,
      0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x88, 0x58,
      0x01, 0x00, 0x02, 0x00, 0x10, 0x00, 0x64, 0x61, 0x74, 0x61, 0x88, 0x58, 0x01, 0x00};
  const auto image = sound->Image();
  // 44100 samples of 2 bytes each give 88200 data bytes after the 44-byte header.
  ASSERT_EQ(image.size(), 44u + 88200u);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin()));
}

TEST(WavImage, LengthsAgreeForEveryGenerator) {
  NoiseSource noise;
  for (const SoundRecipe& recipe :
       {SoundRecipe{Generator::kSineTone, 440}, kAlarmBeepRecipe,
        SoundRecipe{Generator::kWhiteNoise}, SoundRecipe{Generator::kBrownishNoise},
        SoundRecipe{Generator::kBrownNoise, 0, 0.93}}) {
    const auto sound = SynthesizeSound(recipe, noise);
    ASSERT_TRUE(sound.has_value());
    const auto image = sound->Image();
    // Offset 40 holds the data length and offset 4 the length after the first 8 bytes. For the
    // beep these are 33200, then 33200 + 36 = 33236, and the whole image is 33244 bytes.
    const uint32_t data_length = Le32At(image, 40);
    EXPECT_EQ(data_length, 2u * sound->sample_count);
    EXPECT_EQ(Le32At(image, 4), data_length + 36);
    EXPECT_EQ(image.size(), data_length + 44);
  }
}

TEST(WavImage, LittleEndianWritersKeepOnlyTheirLowBits) {
  std::array<uint8_t, 6> bytes{};
  WriteLe16(bytes.data(), -2);
  WriteLe32(bytes.data() + 2, 0x12345678);
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12}));
  // Only the low 16 bits are kept: 0x1ABCD is written as CD AB and bit 16 is dropped.
  WriteLe16(bytes.data(), 0x1ABCD);
  EXPECT_EQ(bytes[0], 0xCD);
  EXPECT_EQ(bytes[1], 0xAB);
}

TEST(WavImage, RoundingTiesGoToEven) {
  EXPECT_EQ(RoundToEven(437.5), 438);
  EXPECT_EQ(RoundToEven(436.5), 436);
  EXPECT_EQ(RoundToEven(2.5), 2);
  EXPECT_EQ(RoundToEven(-2.5), -2);
  EXPECT_EQ(RoundToEven(-3.5), -4);
  // 0.49999999999999994 is the largest double below one half; adding 0.5 and taking the floor
  // would round that sum up to 1.0, so a correct result here must be 0.
  EXPECT_EQ(RoundToEven(0.49999999999999994), 0);
}

TEST(WavImage, NoGeneratorRunsWhenTheBufferCannotBeObtained) {
  NoiseSource noise;
  // null_memory_resource refuses every allocation, so Obtain has to report no buffer; an exception
  // escaping here would fail the test.
  EXPECT_FALSE(SoundBuffer::Obtain(std::pmr::null_memory_resource()).has_value());
  EXPECT_FALSE(
      SynthesizeSound({Generator::kBrownNoise, 0, 0.99}, noise, std::pmr::null_memory_resource())
          .has_value());
  // The failed attempt must not have used up the clock's first reading.
  EXPECT_EQ(noise.clock.ReadMilliseconds(), 0u);
}

}  // namespace
}  // namespace lullbrook
