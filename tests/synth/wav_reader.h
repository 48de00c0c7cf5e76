#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lullbrook::test_support {

// The samples of a 44-byte-header image, decoded independently of the writer.
inline std::vector<int16_t> SamplesOf(std::span<const uint8_t> image) {
  std::vector<int16_t> samples;
  for (size_t at = 44; at + 1 < image.size(); at += 2) {
    samples.push_back(static_cast<int16_t>(image[at] | (image[at + 1] << 8)));
  }
  return samples;
}

inline uint32_t Le32At(std::span<const uint8_t> image, size_t at) {
  return image[at] | (image[at + 1] << 8) | (image[at + 2] << 16) | (uint32_t{image[at + 3]} << 24);
}

}  // namespace lullbrook::test_support
