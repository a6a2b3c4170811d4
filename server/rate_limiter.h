#pragma once
// Token buckets keyed by client address or by player. A bucket refills at a steady
// rate up to its burst size; a request takes one token or is refused. A bucket that
// has refilled is no different from a new one, so idle buckets are dropped: memory
// follows the keys active in the last few seconds, not every key ever seen.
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
  std::size_t Size();  // buckets held, for tests and benchmarks

 private:
  struct Bucket {
    double fTokens;
    std::int64_t tLast;
  };
  struct Shard {
    std::mutex mutex;
    // Keyed by a 64-bit hash of the key: a fixed 8 bytes however long the key is.
    std::unordered_map<std::uint64_t, Bucket> buckets;
    std::int64_t tSwept = 0;
  };
  static constexpr std::size_t SHARDS = 32;
  static constexpr std::int64_t SWEEP_EVERY_MICROS = 1'000'000;  // each shard drops its full buckets this often

  double m_fRate;
  double m_fBurst;
  std::array<Shard, SHARDS> m_shards;
};

}  // namespace gw::server
