/*
 * Checks a RIFF/WAVE image's 12-byte header, walks its chunk list for the first "fmt " and "data"
 * bodies, and accepts the format only as 16-bit PCM, mono or stereo. It returns the format with a
 * view of the samples cut to whole frames, or a WavFault for the first check that fails. The walk
 * stops once both bodies are found, so chunks after them are never read.
 */
#include "audio/wav_chunks.h"

#include <optional>
#include <string_view>

namespace lullbrook {
namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kPcmFormatBytes = 16;
constexpr uint16_t kPcmFormatTag = 1;

uint16_t Le16At(std::span<const uint8_t> bytes, size_t at) {
  // Little-endian: the bytes 0x34 0x12 give 0x1234. The caller must make sure both bytes lie
  // inside the span.
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t Le32At(std::span<const uint8_t> bytes, size_t at) {
  // The low half comes first: 44 AC 00 00 gives 0xAC44, which is 44100.
  return Le16At(bytes, at) | (uint32_t{Le16At(bytes, at + 2)} << 16);
}

bool HasTag(std::span<const uint8_t> bytes, size_t at, std::string_view tag) {
  // Compares four bytes from `at`; each caller first makes sure `at + 4` lies inside the image.
  return std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4) == tag;
}

struct PcmFormat {
  int32_t channels;
  int32_t sample_rate;
};

std::optional<PcmFormat> ReadPcmFormat(std::span<const uint8_t> body) {
  // Longer format bodies are accepted, and the bytes past the first 16 are ignored.
  if (body.size() < kPcmFormatBytes) return std::nullopt;
  const uint16_t format_tag = Le16At(body, 0);
  const uint16_t channels = Le16At(body, 2);
  const uint32_t sample_rate = Le32At(body, 4);
  const uint16_t bits_per_sample = Le16At(body, 14);
  // The rate must also fit the 32-bit signed rates the output works with.
  if (format_tag != kPcmFormatTag || bits_per_sample != 16 || (channels != 1 && channels != 2) ||
      sample_rate == 0 || sample_rate > INT32_MAX) {
    return std::nullopt;
  }
  return PcmFormat{channels, static_cast<int32_t>(sample_rate)};
}

// The bodies of the first "fmt " and "data" chunks, as far as the walk got.
struct ChunkBodies {
  std::optional<std::span<const uint8_t>> format;
  std::optional<std::span<const uint8_t>> data;
  bool Complete() const { return format && data; }
};

std::variant<ChunkBodies, WavFault> FindChunkBodies(std::span<const uint8_t> image) {
  ChunkBodies found;
  size_t at = kRiffHeaderBytes;
  // `at` never passes the image's end, because each step moves it at most to that end, so this
  // subtraction cannot wrap. Fewer than 8 bytes left ends the walk.
  while (!found.Complete() && image.size() - at >= kChunkHeaderBytes) {
    const size_t body_at = at + kChunkHeaderBytes;
    const uint32_t length = Le32At(image, at + 4);
    // Checked against the bytes left rather than `body_at + length`, so a huge length cannot
    // overflow. With a 100-byte image, `at` 12 and length 90: 90 > 80 gives a fault.
    if (length > image.size() - body_at) return WavFault::kChunkPastEnd;
    const std::span<const uint8_t> body = image.subspan(body_at, length);
    // Later chunks with the same tag do not replace the first, and a chunk with any other tag is
    // skipped.
    if (HasTag(image, at, "fmt ") && !found.format) found.format = body;
    if (HasTag(image, at, "data") && !found.data) found.data = body;
    at = body_at + length;
  }
  return found;
}

}  // namespace

std::variant<WavSound, WavFault> ReadWavChunks(std::span<const uint8_t> image) {
  if (image.size() < kRiffHeaderBytes || !HasTag(image, 0, "RIFF") || !HasTag(image, 8, "WAVE")) {
    return WavFault::kNotRiffWave;
  }
  const auto walk = FindChunkBodies(image);
  if (const auto* fault = std::get_if<WavFault>(&walk)) return *fault;
  const ChunkBodies& bodies = std::get<ChunkBodies>(walk);
  // A missing format is reported before a missing data chunk.
  if (!bodies.format) return WavFault::kNoFormatChunk;
  if (!bodies.data) return WavFault::kNoDataChunk;
  const std::optional<PcmFormat> format = ReadPcmFormat(*bodies.format);
  if (!format) return WavFault::kUnsupportedFormat;
  // A trailing partial frame cannot be played; it is left out.
  const size_t frame_bytes = 2 * static_cast<size_t>(format->channels);
  // For stereo a frame is 4 bytes, so a 10-byte body keeps 8.
  const size_t whole_frames_bytes = bodies.data->size() / frame_bytes * frame_bytes;
  if (whole_frames_bytes == 0) return WavFault::kNoSamples;
  // The samples still point into `image`, which must outlive the result.
  return WavSound{format->channels, format->sample_rate, bodies.data->first(whole_frames_bytes)};
}

}  // namespace lullbrook
