// The program's brown noise against the same walk driven one draw at a time
// from plain pcg32 engines, started as the draw table says: the rows of
// engines, the blocks and the vector code must change nothing.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <pcg_random.hpp>
#include <utility>
#include <vector>

#include "synth/draw_lanes.h"
#include "synth/noise_generators.h"
#include "synth/random_source.h"
#include "synth/sound_buffer.h"
#include "synth/walk_draws.h"
#include "synth/wav_writer.h"

namespace lullbrook {
namespace {

// One kind's set of plain pcg32 engines, drawn in turn, counting the outputs
// it gives.
class EnginesInTurn {
 public:
  EnginesInTurn(uint32_t seed, int first_engine) {
    for (int lane = 0; lane < DrawLanes::kLanes; ++lane) {
      const EngineStart start = EngineStartOf(seed, first_engine + lane);
      engines_[lane] = pcg32(start.state, start.stream);
    }
  }

  // The next engine's next output.
  uint32_t operator()() { return NextEngine()(); }
  // A draw bounded from the next outputs in turn, as the drift is drawn.
  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(DrawBelow(*this, RangeOf(low, high)));
  }
  // A draw from the next engine alone, as a step or a margin is drawn.
  int32_t UniformFromOneEngine(Bounds bounds) {
    return bounds.low +
           static_cast<int32_t>(DrawBelow(NextEngine(), RangeOf(bounds.low, bounds.high)));
  }
  // How many draws or outputs this set has given.
  int64_t Taken() const { return taken_; }

 private:
  pcg32& NextEngine() { return engines_[taken_++ % DrawLanes::kLanes]; }

  std::array<pcg32, DrawLanes::kLanes> engines_;
  int64_t taken_ = 0;
};

// The step and the margin of each attempt from their own engines.
class AttemptsInTurn {
 public:
  explicit AttemptsInTurn(uint32_t seed)
      : steps_(seed, kBrownWalkDraws.step.first_engine),
        margins_(seed, kBrownWalkDraws.margin.first_engine) {}

  std::pair<int32_t, int32_t> Next() {
    const int32_t step = steps_.UniformFromOneEngine(kBrownWalkDraws.step.bounds);
    return {step, margins_.UniformFromOneEngine(kBrownWalkDraws.margin.bounds)};
  }
  int64_t Taken() const { return steps_.Taken() + margins_.Taken(); }

 private:
  EnginesInTurn steps_;
  EnginesInTurn margins_;
};

std::vector<int16_t> SamplesIn(const SoundBuffer& buffer, int32_t count) {
  std::vector<int16_t> samples(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* at = buffer.Data() + kWavHeaderBytes + 2 * i;
    samples[i] = static_cast<int16_t>(at[0] | at[1] << 8);
  }
  return samples;
}

// The walk driven one draw at a time, and the number of draws it took.
struct ReferenceWalk {
  std::vector<int16_t> samples;
  int64_t draws;
};

ReferenceWalk WalkDrawByDraw(uint32_t seed, double damping) {
  auto buffer = SoundBuffer::Obtain();
  const auto end = WalkBrownNoise(
      ImageSamples(buffer->Data()), damping,
      WalkDraws<EnginesInTurn, AttemptsInTurn>{
          EnginesInTurn(seed, kBrownWalkDraws.drift_first_engine), AttemptsInTurn(seed)});
  return {SamplesIn(*buffer, end.sample_count),
          end.draws.drift.Taken() + end.draws.attempt.Taken()};
}

std::vector<int16_t> WhiteNoiseFrom(RandomSource& random) {
  auto buffer = SoundBuffer::Obtain();
  return SamplesIn(*buffer, GenerateWhiteNoise(ImageSamples(buffer->Data()), random));
}

TEST(BrownWalk, IsTheWalkOfPlainEnginesAndTheSourceGoesOnPastItsDraws) {
  for (const uint32_t seed : {0u, 1234u}) {
    for (const double damping : {0.99, 0.93}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", damping " << damping);
      const ReferenceWalk reference = WalkDrawByDraw(seed, damping);
      RandomSource random;
      auto buffer = SoundBuffer::Obtain();
      const int32_t count =
          GenerateSeededBrownNoise(ImageSamples(buffer->Data()), damping, seed, random);
      EXPECT_TRUE(SamplesIn(*buffer, count) == reference.samples) << "the walks differ";
      // A white noise after the brown noise is the seeded sequence's, one
      // output on for each draw of the walk.
      RandomSource continued(seed);
      continued.Skip(reference.draws);
      EXPECT_TRUE(WhiteNoiseFrom(random) == WhiteNoiseFrom(continued))
          << "the white noise after does not go on from the seed past " << reference.draws
          << " draws";
    }
  }
}

}  // namespace
}  // namespace lullbrook
