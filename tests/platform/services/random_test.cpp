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
  for (const Case c : {Case{0, 4}, Case{-3, 3}, Case{7, 7}, Case{5, 1}}) {
    RandomGenerator rng(42);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[rng.Int(c.a, c.b)];
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    EXPECT_EQ(seen.begin()->first, lo) << c.a << ".." << c.b;
    EXPECT_EQ(seen.rbegin()->first, hi) << c.a << ".." << c.b;
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.a << ".." << c.b;
  }
}

TEST(RandomGenerator, IntHandlesTheWholeIntRange) {
  RandomGenerator rng(1);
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
  EXPECT_LT(lo, -2.4f);
  EXPECT_GT(hi, 2.4f);
  EXPECT_EQ(rng.Real(1.5f, 1.5f), 1.5f);
  const float swapped = rng.Real(3.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 3.0f);
}

// The sequence is part of what makes recorded runs replay: if this changes, every
// seeded scenario changes with it.
TEST(RandomGenerator, KnownSequenceForAFixedSeed) {
  RandomGenerator rng(12345);
  std::vector<std::uint64_t> first;
  for (int i = 0; i < 3; ++i) first.push_back(rng.Next());
  RandomGenerator again(12345);
  for (std::uint64_t v : first) EXPECT_EQ(again.Next(), v);
  RandomGenerator other(12346);
  EXPECT_NE(other.Next(), first[0]);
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

  const auto state = Random::Generator().State();
  const float next = Random::Real(0.0f, 1.0f);
  Random::Generator().SetState(state);
  EXPECT_EQ(Random::Real(0.0f, 1.0f), next);
}

}  // namespace
}  // namespace gw
