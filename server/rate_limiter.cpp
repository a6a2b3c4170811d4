#include "server/rate_limiter.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace gw::server {

RateLimiter::RateLimiter(double fRate, double fBurst) : m_fRate(fRate), m_fBurst(std::max(1.0, fBurst)) {}

bool RateLimiter::Allow(std::string_view strKey, std::int64_t nNowMicros) {
  if (m_fRate <= 0) return true;
  Shard& shard = m_shards[std::hash<std::string_view>()(strKey) % SHARDS];
  std::lock_guard lock(shard.mutex);
  auto refill = [this, nNowMicros](Bucket& b) {
    double elapsed = static_cast<double>(std::max<std::int64_t>(0, nNowMicros - b.tLast)) / 1e6;
    b.fTokens = std::min(m_fBurst, b.fTokens + elapsed * m_fRate);
    b.tLast = nNowMicros;
  };
  if (shard.buckets.size() >= PRUNE_AT) {
    // A full bucket holds nothing a fresh one would not, so it can go.
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
      refill(it->second);
      it = it->second.fTokens >= m_fBurst ? shard.buckets.erase(it) : std::next(it);
    }
  }
  auto [it, inserted] = shard.buckets.try_emplace(std::string(strKey), Bucket{m_fBurst, nNowMicros});
  Bucket& bucket = it->second;
  if (!inserted) refill(bucket);
  if (bucket.fTokens < 1.0) return false;
  bucket.fTokens -= 1.0;
  return true;
}

}  // namespace gw::server
