/*
 * Pins down the random generator from two sides: the range and spread of its integer and real
 * draws, and the exact numbers a given seed yields. The generators here use fixed seeds, so a
 * failure repeats on the next run. The last test covers the shared Random service, whose seed and
 * state are global to the process.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace gw {
namespace {

TEST(RandomGenerator, IntReachesBothEndsAndNothingOutside) {
  struct Case {
    int a, b;
  };
  // The last case passes its bounds the wrong way round: 5 and 1 must behave as 1..5.
  for (const Case c : {Case{0, 4}, Case{-3, 3}, Case{7, 7}, Case{5, 1}}) {
    RandomGenerator rng(42);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[rng.Int(c.a, c.b)];
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // The map is sorted, so its first and last keys are the smallest and largest draws. The size
    // check then rules out gaps: -3..3 must give 7 different values.
    EXPECT_EQ(seen.begin()->first, lo) << c.a << ".." << c.b;
    EXPECT_EQ(seen.rbegin()->first, hi) << c.a << ".." << c.b;
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.a << ".." << c.b;
  }
}

TEST(RandomGenerator, IntHandlesTheWholeIntRange) {
  RandomGenerator rng(1);
  // This range holds 2^32 values, a count that does not fit in an int, so the width has to be
  // computed in a wider type.
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    const int v = rng.Int(lo, hi);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomGenerator, IntIsRoughlyUniform) {
  RandomGenerator rng(7);
  std::vector<int> counts(6, 0);
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[rng.Int(0, 5)];
  // Each face should come up about 10000 times, and 1000 either way is allowed.
  for (int n : counts) EXPECT_NEAR(n, draws / 6, draws / 60);
}

TEST(RandomGenerator, RealStaysInTheClosedInterval) {
  RandomGenerator rng(3);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float v = rng.Real(-2.5f, 2.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 2.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // About 2% of the interval lies above 2.4 and as much below -2.4, so 20000 draws should land
  // some 400 times in each end.
  EXPECT_LT(lo, -2.4f);
  EXPECT_GT(hi, 2.4f);
  EXPECT_EQ(rng.Real(1.5f, 1.5f), 1.5f);
  const float swapped = rng.Real(3.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 3.0f);
}

// The sequence is part of what makes recorded runs replay on any compiler: if these
// numbers change, every seeded scenario changes with them.
TEST(RandomGenerator, KnownSequenceForAFixedSeed) {
  RandomGenerator rng(12345);
  EXPECT_EQ(rng.Next(), 13720838825685603483ULL);
  EXPECT_EQ(rng.Next(), 2398916695208396998ULL);
  EXPECT_EQ(rng.Next(), 17770384849984869256ULL);
  RandomGenerator draws(2026);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(draws.Int(0, 6));
  EXPECT_EQ(ints, (std::vector<int>{4, 3, 2, 1, 4, 3, 6, 2}));
  EXPECT_FLOAT_EQ(RandomGenerator(5).Real(0.0f, 1.0f), 0.28841123f);
  EXPECT_NE(RandomGenerator(12346).Next(), 13720838825685603483ULL);
}

TEST(RandomService, SeedRepeatsTheRunAndStateResumesIt) {
  Random::Seed(99);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Int(0, 1000));
  Random::Seed(99);
  std::vector<int> b;
  for (int i = 0; i < 50; ++i) b.push_back(Random::Int(0, 1000));
  EXPECT_EQ(a, b);
  EXPECT_EQ(Random::CurrentSeed(), 99u);

  // The state is taken before the draw. Putting it back must make the same draw come out again,
  // without reseeding.
  const auto state = Random::Generator().State();
  const float next = Random::Real(0.0f, 1.0f);
  Random::Generator().SetState(state);
  EXPECT_EQ(Random::Real(0.0f, 1.0f), next);
}

}  // namespace
}  // namespace gw
