/*
 * Builds WAV images in one growing byte vector. The constructor writes the RIFF header with a zero
 * length, and each chunk call appends a tag, a little-endian length and a body in call order, so
 * chunks appear as called. Image copies the bytes and patches the RIFF length into the copy,
 * leaving the builder free to take more chunks.
 */
#include "tests/support/wav_image_builder.h"

#include <cmath>
#include <numbers>

namespace lullbrook::test_support {
namespace {

void AppendLe16(std::vector<uint8_t>& bytes, uint32_t value) {
  // Low byte first; only the low 16 bits of `value` are written.
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLe32(std::vector<uint8_t>& bytes, uint32_t value) {
  AppendLe16(bytes, value & 0xFFFF);
  AppendLe16(bytes, value >> 16);
}

void AppendTag(std::vector<uint8_t>& bytes, std::string_view tag) {
  bytes.insert(bytes.end(), tag.begin(), tag.end());
}

std::span<const uint8_t> BytesOf(std::span<const int16_t> samples) {
  // The samples' bytes as they lie in memory, with no conversion.
  return {reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes()};
}

}  // namespace

WavImageBuilder::WavImageBuilder() {
  AppendTag(bytes_, "RIFF");
  // Placeholder, filled in by Image from the final size.
  AppendLe32(bytes_, 0);
  AppendTag(bytes_, "WAVE");
}

WavImageBuilder& WavImageBuilder::Chunk(std::string_view tag, std::span<const uint8_t> body) {
  return ChunkClaiming(tag, static_cast<uint32_t>(body.size()), body);
}

WavImageBuilder& WavImageBuilder::ChunkClaiming(std::string_view tag, uint32_t stated_length,
                                                std::span<const uint8_t> body) {
  AppendTag(bytes_, tag);
  AppendLe32(bytes_, stated_length);
  // The body goes in as given, so a stated length unlike its size yields a malformed chunk on
  // purpose.
  return Bytes(body);
}

WavImageBuilder& WavImageBuilder::PcmFormat(int32_t channels, int32_t sample_rate, int32_t bits,
                                            int32_t format_tag) {
  std::vector<uint8_t> body;
  // Two channels of 16 bits give 4 bytes a frame, and a byte rate of 176400 at 44100 Hz.
  const uint32_t block_align = static_cast<uint32_t>(channels * bits / 8);
  AppendLe16(body, format_tag);
  AppendLe16(body, channels);
  AppendLe32(body, sample_rate);
  AppendLe32(body, sample_rate * block_align);
  AppendLe16(body, block_align);
  AppendLe16(body, bits);
  return Chunk("fmt ", body);
}

WavImageBuilder& WavImageBuilder::Samples(std::span<const int16_t> samples) {
  return Chunk("data", BytesOf(samples));
}

WavImageBuilder& WavImageBuilder::Bytes(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> WavImageBuilder::Image() const {
  std::vector<uint8_t> image = bytes_;
  // The length covers everything after "RIFF" and itself: a bare header of 12 bytes gives 4.
  const uint32_t riff_length = static_cast<uint32_t>(image.size() - 8);
  // Written least significant byte first over the placeholder at offset 4.
  for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(riff_length >> (8 * i));
  return image;
}

std::vector<uint8_t> MonoImage(std::span<const int16_t> samples, int32_t sample_rate) {
  return WavImageBuilder().PcmFormat(1, sample_rate).Samples(samples).Image();
}

std::vector<uint8_t> StereoImage(std::span<const int16_t> interleaved, int32_t sample_rate) {
  return WavImageBuilder().PcmFormat(2, sample_rate).Samples(interleaved).Image();
}

std::vector<int16_t> SineSamples(double frequency, double amplitude, int32_t count,
                                 int32_t sample_rate) {
  std::vector<int16_t> samples(count);
  for (int32_t i = 0; i < count; ++i) {
    const double phase = 2.0 * std::numbers::pi * frequency * i / sample_rate;
    // At 441 Hz and 44100 Hz a period is 100 samples, so sample 25 is the full amplitude.
    samples[i] = static_cast<int16_t>(std::lrint(amplitude * std::sin(phase)));
  }
  return samples;
}

}  // namespace lullbrook::test_support
