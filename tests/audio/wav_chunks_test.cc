/*
 * Table-driven tests of ReadWavChunks and of AudioOutput::LoadSlot over WAV images built by
 * WavImageBuilder, or by cutting or retagging a good image. Each case pairs an image with
 * Expected: either the WavFault it must be refused with, or the channels, rate and sample byte
 * count of the sound found. Before any read the image is copied into a block of exactly its size.
 * Every case runs twice in WavImageTest: once against ReadWavChunks, also checking the samples lie
 * inside the image, and once checking a loopback output's LoadSlot takes exactly the images that
 * read without fault. A last test reads prefixes of a synthesized beep.
 */
#include "audio/wav_chunks.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "synth/sound_recipe.h"
#include "tests/support/wav_image_builder.h"

namespace lullbrook {
namespace {

using test_support::MonoImage;
using test_support::WavImageBuilder;

// Four 16-bit samples make 8 bytes, the sample byte count expected wherever they form the whole
// data chunk.
const std::vector<int16_t> kFourSamples = {100, -200, 300, -400};
// Body for a chunk that claims a length but brings no bytes, so the claim runs past the image's
// end.
const std::vector<uint8_t> kNoBytes;
// 16-bit mono at 44100, followed by an extension size of 0.
const std::vector<uint8_t> kEighteenByteFormat = {1,    0, 1, 0, 0x44, 0xAC, 0, 0, 0x88,
                                                  0x58, 1, 0, 2, 0,    16,   0, 0, 0};
// Eight filler bytes used as the body of chunks the reader must skip, and as a format body under a
// wrong tag.
const std::vector<uint8_t> kListBody = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T'};

// What reading an image should give: a fault, or a sound of this shape.
struct Expected {
  // When set, the image must be refused with this fault and the other fields are not compared.
  std::optional<WavFault> fault;
  int32_t channels = 0;
  int32_t sample_rate = 0;
  // Counted in bytes, not samples or frames: four mono samples give 8.
  size_t sample_bytes = 0;
};

struct ImageCase {
  std::string name;
  std::vector<uint8_t> image;
  Expected expected;
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// Truncates by resizing; the offsets used with it follow the WAV layout of a 12-byte RIFF header,
// an 8-byte header per chunk and a 16-byte PCM format body, so 12 + 8 + 10 ends ten bytes into the
// format body.
std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t size) {
  image.resize(size);
  return image;
}

// Overwrites the bytes at `at` with the tag and keeps the size; offsets 0 and 8 are where the RIFF
// and WAVE tags lie.
std::vector<uint8_t> Retagged(std::vector<uint8_t> image, size_t at, std::string_view tag) {
  std::copy(tag.begin(), tag.end(), image.begin() + at);
  return image;
}

// Only the fault is set; the shape fields stay zero and go unchecked.
Expected Refused(WavFault fault) { return {fault}; }
Expected Sound(int32_t channels, int32_t rate, size_t bytes) {
  return {std::nullopt, channels, rate, bytes};
}

// Cases before the blank line are read, those after are refused. Data is kept only in whole
// frames: 3 bytes in mono give 2, 6 bytes in stereo (4-byte frames) give 4, and 1 byte gives none,
// so it is refused with kNoSamples. A claimed length of 9 over 8 bytes, or of the 32-bit maximum,
// runs past the end and is refused, while the same claim on a chunk after both needed chunks is
// never reached.
std::vector<ImageCase> ImageCases() {
  const std::vector<uint8_t> good = MonoImage(kFourSamples);
  return {
      {"WellFormedMono", good, Sound(1, 44100, 8)},
      {"WellFormedStereoAt22050",
       WavImageBuilder().PcmFormat(2, 22050).Samples(kFourSamples).Image(), Sound(2, 22050, 8)},
      {"DataBeforeFormat", WavImageBuilder().Samples(kFourSamples).PcmFormat(1, 8000).Image(),
       Sound(1, 8000, 8)},
      {"OtherChunksAround",
       WavImageBuilder()
           .Chunk("LIST", kListBody)
           .PcmFormat(1, 44100)
           .Chunk("fact", kListBody)
           .Samples(kFourSamples)
           .Chunk("LIST", kListBody)
           .Image(),
       Sound(1, 44100, 8)},
      {"FirstDataChunkCounts",
       WavImageBuilder().PcmFormat(1, 44100).Samples(kFourSamples).Samples({}).Image(),
       Sound(1, 44100, 8)},
      {"FormatChunkWithExtensionSize",
       WavImageBuilder().Chunk("fmt ", kEighteenByteFormat).Samples(kFourSamples).Image(),
       Sound(1, 44100, 8)},
      {"GarbageAfterBothChunks",
       WavImageBuilder()
           .PcmFormat(1, 44100)
           .Samples(kFourSamples)
           .ChunkClaiming("junk", 0xFFFFFFFF, kNoBytes)
           .Image(),
       Sound(1, 44100, 8)},
      {"OddDataLengthKeepsWholeFrames",
       WavImageBuilder().PcmFormat(1, 44100).Chunk("data", {{1, 2, 3}}).Image(),
       Sound(1, 44100, 2)},
      {"StereoDataWithHalfAFrame",
       WavImageBuilder().PcmFormat(2, 44100).Chunk("data", {{1, 2, 3, 4, 5, 6}}).Image(),
       Sound(2, 44100, 4)},

      {"Empty", {}, Refused(WavFault::kNotRiffWave)},
      {"ElevenBytes", Cut(good, 11), Refused(WavFault::kNotRiffWave)},
      {"NotRiff", Retagged(good, 0, "RIFX"), Refused(WavFault::kNotRiffWave)},
      {"NotWave", Retagged(good, 8, "AVI "), Refused(WavFault::kNotRiffWave)},
      {"HeaderOnly", Cut(good, 12), Refused(WavFault::kNoFormatChunk)},
      {"TruncatedInChunkHeader", Cut(good, 12 + 5), Refused(WavFault::kNoFormatChunk)},
      {"TruncatedInFormatBody", Cut(good, 12 + 8 + 10), Refused(WavFault::kChunkPastEnd)},
      {"TruncatedBeforeData", Cut(good, 12 + 8 + 16), Refused(WavFault::kNoDataChunk)},
      {"TruncatedInDataHeader", Cut(good, 12 + 8 + 16 + 6), Refused(WavFault::kNoDataChunk)},
      {"TruncatedInSamples", Cut(good, good.size() - 1), Refused(WavFault::kChunkPastEnd)},
      {"DataLengthOnePastEnd",
       WavImageBuilder()
           .PcmFormat(1, 44100)
           .ChunkClaiming("data", 9, {{1, 2, 3, 4, 5, 6, 7, 8}})
           .Image(),
       Refused(WavFault::kChunkPastEnd)},
      {"DataLengthAtMaximum",
       WavImageBuilder().PcmFormat(1, 44100).ChunkClaiming("data", 0xFFFFFFFF, {{1, 2}}).Image(),
       Refused(WavFault::kChunkPastEnd)},
      {"FormatLengthPastEnd",
       WavImageBuilder().ChunkClaiming("fmt ", 0x7FFFFFFF, {{1, 0, 1, 0}}).Image(),
       Refused(WavFault::kChunkPastEnd)},
      {"EarlierChunkLengthPastEnd",
       WavImageBuilder()
           .ChunkClaiming("LIST", 1000, kListBody)
           .PcmFormat(1, 44100)
           .Samples(kFourSamples)
           .Image(),
       Refused(WavFault::kChunkPastEnd)},
      {"NoFormatChunk", WavImageBuilder().Samples(kFourSamples).Image(),
       Refused(WavFault::kNoFormatChunk)},
      {"NoDataChunk", WavImageBuilder().PcmFormat(1, 44100).Chunk("LIST", kListBody).Image(),
       Refused(WavFault::kNoDataChunk)},
      {"TagsDifferInCase", WavImageBuilder().Chunk("FMT ", kListBody).Samples(kFourSamples).Image(),
       Refused(WavFault::kNoFormatChunk)},
      {"EmptyData", WavImageBuilder().PcmFormat(1, 44100).Samples({}).Image(),
       Refused(WavFault::kNoSamples)},
      {"OneByteOfData", WavImageBuilder().PcmFormat(1, 44100).Chunk("data", {{7}}).Image(),
       Refused(WavFault::kNoSamples)},
      {"EightBit", WavImageBuilder().PcmFormat(1, 44100, 8).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"TwentyFourBit", WavImageBuilder().PcmFormat(1, 44100, 24).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"FloatingPoint", WavImageBuilder().PcmFormat(1, 44100, 16, 3).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"ThreeChannels", WavImageBuilder().PcmFormat(3, 44100).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"NoChannels", WavImageBuilder().PcmFormat(0, 44100).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"RateZero", WavImageBuilder().PcmFormat(1, 0).Samples(kFourSamples).Image(),
       Refused(WavFault::kUnsupportedFormat)},
      {"ShortFormatBody",
       WavImageBuilder()
           .Chunk("fmt ", {{1, 0, 1, 0, 0x44, 0xAC, 0, 0}})
           .Samples(kFourSamples)
           .Image(),
       Refused(WavFault::kUnsupportedFormat)},
  };
}

// Each image is copied into a block of exactly its size, so that a read past
// its end is caught by AddressSanitizer.
std::unique_ptr<uint8_t[]> ExactCopy(const std::vector<uint8_t>& image) {
  // For the empty case the block has size zero, so any read at all lies past its end.
  auto copy = std::make_unique<uint8_t[]>(image.size());
  std::copy(image.begin(), image.end(), copy.get());
  return copy;
}

// One loopback output serves the whole suite; it is released into a raw pointer and deleted once
// all cases have run. If it fails to open, only the LoadSlot test stops, at its ASSERT_NE.
class WavImageTest : public testing::TestWithParam<ImageCase> {
 protected:
  static void SetUpTestSuite() { output_ = AudioOutput::OpenLoopback().release(); }
  static void TearDownTestSuite() { delete output_; }
  static AudioOutput* output_;
};

AudioOutput* WavImageTest::output_ = nullptr;

// Reads from the exact-size copy, not the vector, so the bounds checked are the copy's.
TEST_P(WavImageTest, ReadsOrRefusesAsExpected) {
  const ImageCase& image_case = GetParam();
  const std::unique_ptr<uint8_t[]> copy = ExactCopy(image_case.image);
  const std::span<const uint8_t> image(copy.get(), image_case.image.size());
  const auto read = ReadWavChunks(image);
  const Expected& expected = image_case.expected;
  if (expected.fault) {
    ASSERT_TRUE(std::holds_alternative<WavFault>(read));
    EXPECT_EQ(std::get<WavFault>(read), *expected.fault);
  } else {
    ASSERT_TRUE(std::holds_alternative<WavSound>(read));
    const WavSound& sound = std::get<WavSound>(read);
    EXPECT_EQ(sound.channels, expected.channels);
    EXPECT_EQ(sound.sample_rate, expected.sample_rate);
    EXPECT_EQ(sound.samples.size(), expected.sample_bytes);
    // The samples must point into the copy's bytes, a span of the image itself.
    EXPECT_GE(sound.samples.data(), image.data());
    EXPECT_LE(sound.samples.data() + sound.samples.size(), image.data() + image.size());
  }
}

// The slot is freed after each case so the next one starts empty; IsSlotLoaded must agree with
// LoadSlot, so a refused image leaves the slot unloaded.
TEST_P(WavImageTest, LoadSlotTakesOnlyReadableImages) {
  ASSERT_NE(output_, nullptr);
  const ImageCase& image_case = GetParam();
  const std::unique_ptr<uint8_t[]> copy = ExactCopy(image_case.image);
  const bool accepted = !image_case.expected.fault.has_value();
  EXPECT_EQ(output_->LoadSlot(SlotId{40}, {copy.get(), image_case.image.size()}), accepted);
  EXPECT_EQ(output_->IsSlotLoaded(SlotId{40}), accepted);
  output_->FreeSlot(SlotId{40});
}

INSTANTIATE_TEST_SUITE_P(Images, WavImageTest, testing::ValuesIn(ImageCases()),
                         [](const auto& info) { return info.param.name; });

// Every proper prefix of an image is refused, without a read past its end.
TEST(WavChunksTest, RefusesEveryTruncationOfAGeneratedImage) {
  NoiseSource noise;
  const std::optional<SynthesizedSound> tone = SynthesizeSound(kAlarmBeepRecipe, noise);
  ASSERT_TRUE(tone.has_value());
  const std::span<const uint8_t> image = tone->Image();
  ASSERT_TRUE(std::holds_alternative<WavSound>(ReadWavChunks(image)));
  // Steps by 1 up to 64 bytes, where the headers lie, then by 997: 0 to 63, 64, 1061, 2058 and on;
  // the full size is left out, having been read whole above.
  for (size_t size = 0; size < image.size(); size += size < 64 ? 1 : 997) {
    const std::vector<uint8_t> prefix(image.begin(), image.begin() + size);
    const std::unique_ptr<uint8_t[]> copy = ExactCopy(prefix);
    EXPECT_TRUE(std::holds_alternative<WavFault>(ReadWavChunks({copy.get(), size})))
        << "prefix of " << size << " bytes";
  }
}

}  // namespace
}  // namespace lullbrook
