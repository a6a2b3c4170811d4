#include "server/rate_limiter.h"

#include <gtest/gtest.h>

namespace gw::server {
namespace {

TEST(RateLimiter, AllowsABurstThenRefillsAtTheRate) {
  RateLimiter limiter(2.0, 3.0);  // 2 per second, bursts of 3
  const std::int64_t t0 = 1'000'000'000;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("ip", t0));
  EXPECT_FALSE(limiter.Allow("ip", t0));
  EXPECT_TRUE(limiter.Allow("other", t0));  // buckets are per key
  EXPECT_FALSE(limiter.Allow("ip", t0 + 400'000));
  EXPECT_TRUE(limiter.Allow("ip", t0 + 500'000));  // one token after half a second
  EXPECT_FALSE(limiter.Allow("ip", t0 + 500'000));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("ip", t0 + 100'000'000));  // never above the burst
  EXPECT_FALSE(limiter.Allow("ip", t0 + 100'000'000));
}

TEST(RateLimiter, IdleBucketsAreDroppedAndEmptyOnesKept) {
  RateLimiter limiter(20.0, 60.0);  // refilled from empty in 3 s
  const std::int64_t t0 = 1'000'000'000;
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.Allow("busy", t0));
  for (int i = 0; i < 10000; ++i) limiter.Allow("once" + std::to_string(i), t0);
  EXPECT_EQ(limiter.Size(), 10001u);
  // Two seconds on: the one-off keys have refilled and go (each shard sweeps at its
  // next use, which these reach); the busy one has not.
  for (int i = 0; i < 1000; ++i) limiter.Allow("later" + std::to_string(i), t0 + 2'000'000);
  EXPECT_LE(limiter.Size(), 1001u);
  EXPECT_EQ(limiter.Allow("busy", t0 + 2'000'000), true);  // 40 tokens back, its state kept
  for (int i = 0; i < 39; ++i) ASSERT_TRUE(limiter.Allow("busy", t0 + 2'000'000));
  EXPECT_FALSE(limiter.Allow("busy", t0 + 2'000'000));
}

TEST(RateLimiter, ZeroRateMeansNoLimit) {
  RateLimiter limiter(0, 1);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("ip", 0));
}

}  // namespace
}  // namespace gw::server
