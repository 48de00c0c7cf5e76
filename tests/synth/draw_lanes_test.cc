#include "synth/draw_lanes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <pcg_random.hpp>
#include <string>
#include <vector>

#include "synth/random_source.h"

namespace lullbrook {
namespace {

struct Instructions {
  std::string name;
  LaneInstructions instructions;
};

void PrintTo(const Instructions& way, std::ostream* out) { *out << way.name; }

const Instructions kEveryWay[] = {
    {"OneByOne", LaneInstructions::kOneByOne},
    {"Avx2", LaneInstructions::kAvx2},
    {"Avx512", LaneInstructions::kAvx512},
    {"Best", LaneInstructions::kBest},
};

// Thirty-two pcg32 engines started as the lanes are, drawn in turn one draw
// at a time: what every way of making the rows must give.
class EnginesInTurn {
 public:
  EnginesInTurn(uint32_t seed, int first_engine) {
    for (int lane = 0; lane < DrawLanes::kLanes; ++lane) {
      const EngineStart start = EngineStartOf(seed, first_engine + lane);
      engines_.emplace_back(start.state, start.stream);
    }
  }
  pcg32& Next() { return engines_[next_++ % DrawLanes::kLanes]; }

 private:
  std::vector<pcg32> engines_;
  size_t next_ = 0;
};

class DrawLanesTest : public testing::TestWithParam<Instructions> {
 protected:
  void SetUp() override {
    if (!ProcessorOffers(GetParam().instructions)) GTEST_SKIP() << "this processor lacks them";
  }
};

TEST_P(DrawLanesTest, GivesTheDrawsOfThirtyTwoPcg32EnginesInTurn) {
  DrawLanes lanes(7, 100, GetParam().instructions);
  EnginesInTurn engines(7, 100);
  struct Bounds {
    int32_t low, high;
  };
  // The last bounds reject about a quarter of the outputs, so the rows that
  // need a second output are made too.
  const Bounds kFills[] = {{0, 2000}, {0, 200}, {1, 65535}, {-1000, 1000}, {0, 1610612736}};
  std::vector<int32_t> values(2 * 64 * DrawLanes::kLanes);
  for (const Bounds& bounds : kFills) {
    SCOPED_TRACE(bounds.high);
    lanes.FillUniform(values, bounds.low, bounds.high);
    const uint32_t range = RangeOf(bounds.low, bounds.high);
    for (size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(values[i], bounds.low + static_cast<int32_t>(DrawBelow(engines.Next(), range)))
          << "value " << i;
  }
  std::vector<uint32_t> outputs(values.size());
  lanes.FillRaw(outputs);
  for (size_t i = 0; i < outputs.size(); ++i)
    ASSERT_EQ(outputs[i], engines.Next()()) << "output " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DrawLanesTest, testing::ValuesIn(kEveryWay),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lullbrook
