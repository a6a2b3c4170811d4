/*
 * Counts requests into per-thread shards and renders their sums as Prometheus text. Record touches
 * just the calling thread's shard, and Render adds the shards up at scrape time, so the cost of
 * summing falls on the scrape and not on requests. Relaxed atomics are enough because no counter
 * is used to publish other data. A scrape during traffic is therefore not a snapshot of a single
 * moment.
 */
#include "server/metrics.h"

#include <fmt/format.h>

namespace gw::server {

// Numbers threads in the order of their first call and keeps the number for the thread's life.
// With 16 shards the 17th thread gets 16 % 16 = 0 and shares the first shard, which stays correct
// because the counters are atomic.
std::size_t Metrics::ShardOfThisThread() {
  static std::atomic<std::size_t> s_next{0};
  thread_local const std::size_t shard = s_next.fetch_add(1, std::memory_order_relaxed) % SHARDS;
  return shard;
}

void Metrics::Record(Endpoint eEndpoint, int nStatus, std::int64_t nMicros) {
  Shard& shard = (*m_shards)[ShardOfThisThread()];
  auto e = static_cast<std::size_t>(eEndpoint);
  // Starts at the last slot, the 0 entry that Render labels "other", so a status missing from the
  // list, such as 302, is still counted.
  std::size_t s = STATUSES.size() - 1;
  for (std::size_t i = 0; i + 1 < STATUSES.size(); ++i) {
    if (STATUSES[i] == nStatus) s = i;
  }
  shard.requests[e][s].fetch_add(1, std::memory_order_relaxed);
  double seconds = static_cast<double>(nMicros) / 1e6;
  // Finds the first bucket whose upper limit is not below the time: 300 microseconds is 0.0003 s,
  // which passes 0.0001 and 0.00025 and stops at index 2 (0.0005). Times over 1.0 s end in the
  // extra slot after the last limit.
  std::size_t b = 0;
  while (b < BUCKETS.size() && seconds > BUCKETS[b]) ++b;
  shard.buckets[e][b].fetch_add(1, std::memory_order_relaxed);
  // A negative duration adds 0; cast to unsigned it would add an enormous number to the sum.
  shard.sumMicros[e].fetch_add(static_cast<std::uint64_t>(nMicros < 0 ? 0 : nMicros), std::memory_order_relaxed);
}

namespace {
template <typename Read>
std::uint64_t Sum(std::size_t nShards, Read read) {
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < nShards; ++i) n += read(i);
  return n;
}
}  // namespace

std::string Metrics::Render(std::size_t nQueueDepth) const {
  const auto& shards = *m_shards;
  auto requests = [&](std::size_t e, std::size_t s) {
    return Sum(SHARDS, [&](std::size_t i) { return shards[i].requests[e][s].load(std::memory_order_relaxed); });
  };
  auto bucket = [&](std::size_t e, std::size_t b) {
    return Sum(SHARDS, [&](std::size_t i) { return shards[i].buckets[e][b].load(std::memory_order_relaxed); });
  };
  auto sumMicros = [&](std::size_t e) {
    return Sum(SHARDS, [&](std::size_t i) { return shards[i].sumMicros[e].load(std::memory_order_relaxed); });
  };
  fmt::memory_buffer out;
  auto it = std::back_inserter(out);
  fmt::format_to(it, "# HELP gravewick_requests_total Requests answered, by path and HTTP status.\n");
  fmt::format_to(it, "# TYPE gravewick_requests_total counter\n");
  for (std::size_t e = 0; e < ENDPOINT_COUNT; ++e) {
    for (std::size_t s = 0; s < STATUSES.size(); ++s) {
      std::uint64_t n = requests(e, s);
      // Combinations not seen yet are left out, which keeps the output short.
      if (n == 0) continue;
      std::string status = STATUSES[s] == 0 ? std::string("other") : std::to_string(STATUSES[s]);
      // Doubled braces are how fmt writes a literal brace.
      fmt::format_to(it, "gravewick_requests_total{{path=\"{}\",status=\"{}\"}} {}\n", EndpointLabel(static_cast<Endpoint>(e)),
          status, n);
    }
  }
  fmt::format_to(it, "# HELP gravewick_request_duration_seconds Time from a complete request to its reply.\n");
  fmt::format_to(it, "# TYPE gravewick_request_duration_seconds histogram\n");
  for (std::size_t e = 0; e < ENDPOINT_COUNT; ++e) {
    std::uint64_t total = 0;
    // Runs to BUCKETS.size() inclusive, so the overflow slot is part of the total.
    for (std::size_t b = 0; b <= BUCKETS.size(); ++b) total += bucket(e, b);
    if (total == 0) continue;
    const char* label = EndpointLabel(static_cast<Endpoint>(e));
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b < BUCKETS.size(); ++b) {
      // Record puts a request in one bucket, but Prometheus expects each bucket to include the
      // smaller ones: stored counts 2, 1, 0 are written as 2, 3, 3.
      cumulative += bucket(e, b);
      fmt::format_to(it, "gravewick_request_duration_seconds_bucket{{path=\"{}\",le=\"{}\"}} {}\n", label, BUCKETS[b], cumulative);
    }
    // Times above the last limit appear only here and in the count, both of which use total.
    fmt::format_to(it, "gravewick_request_duration_seconds_bucket{{path=\"{}\",le=\"+Inf\"}} {}\n", label, total);
    fmt::format_to(it, "gravewick_request_duration_seconds_sum{{path=\"{}\"}} {:.6f}\n", label,
        static_cast<double>(sumMicros(e)) / 1e6);
    fmt::format_to(it, "gravewick_request_duration_seconds_count{{path=\"{}\"}} {}\n", label, total);
  }
  fmt::format_to(it, "# HELP gravewick_write_queue_depth Writes waiting to be committed.\n");
  fmt::format_to(it, "# TYPE gravewick_write_queue_depth gauge\n");
  fmt::format_to(it, "gravewick_write_queue_depth {}\n", nQueueDepth);
  fmt::format_to(it, "# HELP gravewick_connections Open client connections.\n");
  fmt::format_to(it, "# TYPE gravewick_connections gauge\n");
  fmt::format_to(it, "gravewick_connections {}\n", m_nConnections.load(std::memory_order_relaxed));
  fmt::format_to(it, "# HELP gravewick_connections_refused_total Connections closed at once because the cap was reached.\n");
  fmt::format_to(it, "# TYPE gravewick_connections_refused_total counter\n");
  fmt::format_to(it, "gravewick_connections_refused_total {}\n", m_nRefused.load(std::memory_order_relaxed));
  return fmt::to_string(out);
}

}  // namespace gw::server
