#pragma once

#include <cstdint>
#include <pcg_random.hpp>

namespace lullbrook {

// The random source shared by every noise generator: a PCG engine with an
// unbiased bounded draw. Unseeded it starts from a value that differs per run;
// the brown noise seeds it from the elapsed-milliseconds clock.
class RandomSource {
 public:
  RandomSource();
  explicit RandomSource(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed) { engine_.seed(seed); }

  // A uniform integer from `low` to `high`, both included.
  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(Below(static_cast<uint32_t>(high - low) + 1u));
  }

 private:
  // Lemire's multiply-and-reject: unbiased, and a division only on the rare
  // rejection path.
  uint32_t Below(uint32_t range) {
    uint64_t product = uint64_t{engine_()} * range;
    auto low_bits = static_cast<uint32_t>(product);
    if (low_bits < range) {
      const uint32_t threshold = (0u - range) % range;
      while (low_bits < threshold) {
        product = uint64_t{engine_()} * range;
        low_bits = static_cast<uint32_t>(product);
      }
    }
    return static_cast<uint32_t>(product >> 32);
  }

  pcg32 engine_;
};

}  // namespace lullbrook
