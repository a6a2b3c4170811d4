#pragma once
// Token buckets keyed by client address or by player. A bucket refills at a steady
// rate up to its burst size; a request takes one token or is refused.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gw::server {

class RateLimiter {
 public:
  // fRate tokens per second; a rate of 0 or less lets everything through.
  RateLimiter(double fRate, double fBurst);
  bool Allow(std::string_view strKey, std::int64_t nNowMicros);
  bool Enabled() const { return m_fRate > 0; }

 private:
  struct Bucket {
    double fTokens;
    std::int64_t tLast;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr std::size_t SHARDS = 32;
  static constexpr std::size_t PRUNE_AT = 50000;  // buckets per shard before full ones are dropped

  double m_fRate;
  double m_fBurst;
  std::array<Shard, SHARDS> m_shards;
};

}  // namespace gw::server
