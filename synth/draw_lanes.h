#pragma once

#include <array>
#include <cstdint>
#include <pcg_random.hpp>
#include <span>

namespace lullbrook {

// How a DrawLanes makes its rows of draws. kBest picks the widest the
// processor offers; tests name the others to compare them.
enum class LaneInstructions { kBest, kOneByOne, kAvx2, kAvx512 };

// Whether this processor can run `instructions` (kBest and kOneByOne always).
bool ProcessorOffers(LaneInstructions instructions);

// The vector code that makes rows of draws, one set per instruction set.
struct LaneKernels;

// Where engine number `engine` of `seed` starts: its state and its stream,
// outputs 2e + 1 and 2e + 2 of a SplitMix64 sequence started at the seed. A
// seed's engines thus start at unrelated states on unrelated streams, and no
// engine's outputs follow from another's, whatever the seed.
struct EngineStart {
  uint64_t state;
  uint64_t stream;
};
EngineStart EngineStartOf(uint32_t seed, int engine);

// Thirty-two PCG32 engines of one seed, each started by EngineStartOf, drawn
// in turn: value i of a fill comes from engine i mod 32. No draw waits on the one
// before it, so a whole row of draws is made at once with vector instructions
// where the processor has them, and the values are the same either way. Each
// engine's values are its own outputs in order, bounded as RandomSource
// bounds them.
class DrawLanes {
 public:
  static constexpr int kLanes = 32;

  // Lane k is engine `first_engine + k` of `seed`.
  DrawLanes(uint32_t seed, int first_engine,
            LaneInstructions instructions = LaneInstructions::kBest);

  // Fills `values`, a multiple of kLanes long, with uniform integers from
  // `low` to `high`, both included.
  void FillUniform(std::span<int32_t> values, int32_t low, int32_t high);
  // Fills `values`, a multiple of kLanes long, with the engines' outputs.
  void FillRaw(std::span<uint32_t> values);

 private:
  // A pcg32 whose state the vector code can read and step.
  class Engine : public pcg32 {
   public:
    using pcg32::increment;
    using pcg32::pcg32;
    uint64_t state() const { return state_; }
    void set_state(uint64_t state) { state_ = state; }
  };

  struct Rows {
    std::array<uint64_t, kLanes> states;
    std::array<uint64_t, kLanes> increments;
  };
  Rows Load() const;
  void Store(const Rows& rows);

  std::array<Engine, kLanes> engines_;
  // The vector code chosen when the lanes were made; null for one by one.
  const LaneKernels* kernels_;
};

}  // namespace lullbrook
