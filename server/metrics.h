#pragma once
// Counters for /metrics in the Prometheus text format. Labels are fixed words
// (path names and status numbers), never values taken from a request.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "server/request_rules.h"

namespace gw::server {

class Metrics {
 public:
  static constexpr std::array<int, 13> STATUSES = {200, 304, 400, 404, 405, 408, 413, 414, 429, 431, 500, 503, 0};
  static constexpr std::array<double, 13> BUCKETS = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                     0.025,  0.05,    0.1,    0.25,  0.5,   1.0};

  void Record(Endpoint eEndpoint, int nStatus, std::int64_t nMicros);
  void ConnectionOpened() { m_nConnections.fetch_add(1, std::memory_order_relaxed); }
  void ConnectionClosed() { m_nConnections.fetch_sub(1, std::memory_order_relaxed); }
  void ConnectionRefused() { m_nRefused.fetch_add(1, std::memory_order_relaxed); }
  std::int64_t Connections() const { return m_nConnections.load(std::memory_order_relaxed); }
  std::string Render(std::size_t nQueueDepth) const;

 private:
  using Counter = std::atomic<std::uint64_t>;
  // Each thread counts into a shard of its own (threads beyond SHARDS share), so the
  // request threads never write to one another's cache lines; Render adds them up.
  struct alignas(64) Shard {
    std::array<std::array<Counter, STATUSES.size()>, ENDPOINT_COUNT> requests{};
    std::array<std::array<Counter, BUCKETS.size() + 1>, ENDPOINT_COUNT> buckets{};
    std::array<Counter, ENDPOINT_COUNT> sumMicros{};
  };
  static constexpr std::size_t SHARDS = 16;
  static std::size_t ShardOfThisThread();
  std::unique_ptr<std::array<Shard, SHARDS>> m_shards = std::make_unique<std::array<Shard, SHARDS>>();
  std::atomic<std::int64_t> m_nConnections{0};
  Counter m_nRefused{0};
};

}  // namespace gw::server
