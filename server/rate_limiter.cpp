/*
 * Admits or refuses a request by spending a token from its key's bucket. Allow hashes the key,
 * locks the shard the hash selects, sweeps it when due, then refills and charges the bucket. Size
 * locks one shard at a time, so its sum is not a snapshot.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace gw::server {

// With a burst below 1 a bucket could never hold the whole token a request needs.
RateLimiter::RateLimiter(double fRate, double fBurst) : m_fRate(fRate), m_fBurst(std::max(1.0, fBurst)) {}

bool RateLimiter::Allow(std::string_view strKey, std::int64_t nNowMicros) {
  if (m_fRate <= 0) return true;
  const std::uint64_t hash = std::hash<std::string_view>()(strKey);
  Shard& shard = m_shards[(hash >> 7) % SHARDS];
  std::lock_guard lock(shard.mutex);
  auto refill = [this, nNowMicros](Bucket& b) {
    double elapsed = static_cast<double>(std::max<std::int64_t>(0, nNowMicros - b.tLast)) / 1e6;
    b.fTokens = std::min(m_fBurst, b.fTokens + elapsed * m_fRate);
    b.tLast = nNowMicros;
  };
  // A clock that stepped back also triggers a sweep; otherwise sweeping would pause until it
  // caught up.
  if (nNowMicros - shard.tSwept >= SWEEP_EVERY_MICROS || nNowMicros < shard.tSwept) {
    shard.tSwept = nNowMicros;
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
      refill(it->second);
      it = it->second.fTokens >= m_fBurst ? shard.buckets.erase(it) : std::next(it);
    }
    // The table keeps its peak size otherwise.
    if (shard.buckets.bucket_count() > 4 * shard.buckets.size() + 64) shard.buckets.rehash(0);
  }
  auto [it, inserted] = shard.buckets.try_emplace(hash, Bucket{m_fBurst, nNowMicros});
  Bucket& bucket = it->second;
  if (!inserted) refill(bucket);
  if (bucket.fTokens < 1.0) return false;
  bucket.fTokens -= 1.0;
  return true;
}

std::size_t RateLimiter::Size() {
  std::size_t n = 0;
  for (Shard& shard : m_shards) {
    std::lock_guard lock(shard.mutex);
    n += shard.buckets.size();
  }
  return n;
}

}  // namespace gw::server
