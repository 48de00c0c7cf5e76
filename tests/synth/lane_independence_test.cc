// The brown noise's engines, compared two by two: each engine's outputs must
// tell nothing of its neighbour's, at the seed of every run's first brown
// noise and at another.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "synth/draw_lanes.h"

namespace lullbrook {
namespace {

constexpr int kKinds = 3;  // drift, step and margin, each a set of lanes
constexpr int kEngines = kKinds * DrawLanes::kLanes;
constexpr int kTopBits = 6;
constexpr int kCells = 1 << (2 * kTopBits);
constexpr int kRowsAtATime = 4096;
constexpr int kRows = 256 * kRowsAtATime;  // outputs per engine

// For each pair of neighbouring engines of the seed (e and e + 1, the sets of
// lanes one after another), how often each pair of top bits came up in their
// first kRows outputs, taken side by side.
std::vector<std::array<int, kCells>> JointCounts(uint32_t seed) {
  std::vector<DrawLanes> kinds;
  for (int kind = 0; kind < kKinds; ++kind)
    kinds.emplace_back(seed, kind * DrawLanes::kLanes, LaneInstructions::kOneByOne);
  std::vector<std::array<int, kCells>> counts(kEngines - 1);
  std::vector<uint32_t> rows(static_cast<size_t>(kKinds) * kRowsAtATime * DrawLanes::kLanes);
  const auto top_bits = [&](int engine, int row) {
    const int kind = engine / DrawLanes::kLanes;
    const int lane = engine % DrawLanes::kLanes;
    return rows[(kind * kRowsAtATime + row) * DrawLanes::kLanes + lane] >> (32 - kTopBits);
  };
  for (int done = 0; done < kRows; done += kRowsAtATime) {
    for (int kind = 0; kind < kKinds; ++kind) {
      kinds[kind].FillRaw(
          std::span(rows).subspan(static_cast<size_t>(kind) * kRowsAtATime * DrawLanes::kLanes,
                                  static_cast<size_t>(kRowsAtATime) * DrawLanes::kLanes));
    }
    for (int e = 0; e + 1 < kEngines; ++e)
      for (int row = 0; row < kRowsAtATime; ++row)
        ++counts[e][top_bits(e, row) << kTopBits | top_bits(e + 1, row)];
  }
  return counts;
}

// How far joint counts are from what independent uniform outputs give:
// Pearson's chi-square over the 4096 cells, as a normal score (about 0 give or
// take 1 when independent).
double IndependenceScore(const std::array<int, kCells>& counts) {
  const double expected = static_cast<double>(kRows) / kCells;
  double chi_square = 0;
  for (const int count : counts) chi_square += (count - expected) * (count - expected) / expected;
  const double freedom = kCells - 1;
  return (chi_square - freedom) / std::sqrt(2 * freedom);
}

TEST(LaneIndependence, NeighbouringEnginesAreIndependentAtEverySeedTried) {
  // The seed is fixed, so the scores are too: a bound of 6 is far above the
  // largest of 190 scores of independent engines (about 3), and far below
  // what related engines give (thousands).
  constexpr double kLargestScore = 6;
  for (const uint32_t seed : {0u, 987654u}) {
    const auto counts = JointCounts(seed);
    for (int e = 0; e + 1 < kEngines; ++e) {
      const double score = IndependenceScore(counts[e]);
      EXPECT_LT(std::abs(score), kLargestScore)
          << "seed " << seed << ", engines " << e << " and " << e + 1;
    }
  }
}

}  // namespace
}  // namespace lullbrook
