#pragma once

#include <cstdint>
#include <pcg_random.hpp>

namespace lullbrook {

// Lemire's multiply-and-reject: an unbiased draw from 0 to range - 1 taken
// from `engine`'s 32-bit outputs, with a division only on the rare rejection
// path. Always inlined: a call would take the engine's address, and an
// engine whose address is taken cannot stay in registers.
template <typename Engine>
[[gnu::always_inline]] inline uint32_t DrawBelow(Engine& engine, uint32_t range) {
  uint64_t product = uint64_t{engine()} * range;
  if (static_cast<uint32_t>(product) < range) [[unlikely]] {
    const uint32_t threshold = (0u - range) % range;
    while (static_cast<uint32_t>(product) < threshold) product = uint64_t{engine()} * range;
  }
  return static_cast<uint32_t>(product >> 32);
}

// The number of values from `low` to `high`, both included.
inline uint32_t RangeOf(int32_t low, int32_t high) {
  return static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
}

// The bounds of a uniform draw, both included.
struct Bounds {
  int32_t low;
  int32_t high;
};

// The random source shared by every noise generator: a PCG engine with an
// unbiased bounded draw. Unseeded it starts from a value that differs per run;
// the brown noise seeds it from the elapsed-milliseconds clock.
class RandomSource {
 public:
  RandomSource();
  explicit RandomSource(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed) { engine_.seed(seed); }
  // Moves on past `outputs` of the engine's outputs, as that many draws
  // without rejections would, in a few dozen steps.
  void Skip(uint64_t outputs) { engine_.advance(outputs); }

  // A uniform integer from `low` to `high`, both included.
  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(DrawBelow(engine_, RangeOf(low, high)));
  }

 private:
  pcg32 engine_;
};

}  // namespace lullbrook
