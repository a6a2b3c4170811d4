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

TEST(RateLimiter, ZeroRateMeansNoLimit) {
  RateLimiter limiter(0, 1);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("ip", 0));
}

}  // namespace
}  // namespace gw::server
