#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lullbrook::test_support {

// WAV images built chunk by chunk, well-formed or not, for feeding the audio
// output exactly the bytes a test needs.
class WavImageBuilder {
 public:
  // Starts the image with "RIFF", a length and "WAVE".
  WavImageBuilder();

  // A chunk whose length field gives the body's true size.
  WavImageBuilder& Chunk(std::string_view tag, std::span<const uint8_t> body);
  // A chunk whose length field says `stated_length` whatever the body holds.
  WavImageBuilder& ChunkClaiming(std::string_view tag, uint32_t stated_length,
                                 std::span<const uint8_t> body);
  WavImageBuilder& PcmFormat(int32_t channels, int32_t sample_rate, int32_t bits = 16,
                             int32_t format_tag = 1);
  WavImageBuilder& Samples(std::span<const int16_t> samples);
  WavImageBuilder& Bytes(std::span<const uint8_t> bytes);

  std::vector<uint8_t> Image() const;

 private:
  std::vector<uint8_t> bytes_;
};

// A 16-bit PCM image at `sample_rate`, "fmt " then "data".
std::vector<uint8_t> MonoImage(std::span<const int16_t> samples, int32_t sample_rate = 44100);
// Left and right interleaved.
std::vector<uint8_t> StereoImage(std::span<const int16_t> interleaved, int32_t sample_rate = 44100);

// `count` samples of a sine of `amplitude` starting at phase 0.
std::vector<int16_t> SineSamples(double frequency, double amplitude, int32_t count,
                                 int32_t sample_rate = 44100);

}  // namespace lullbrook::test_support
