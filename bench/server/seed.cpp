// Fills a store with today's results of many players, through the same store code
// the service uses, so the load benchmark starts from a full board.
//   gravewick-server-seed --db sqlite:PATH --players 1000000 [--redis URL] [--names]
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>

#include "server/clock.h"
#include "server/player_key.h"
#include "server/store.h"

int main(int argc, char** argv) {
  using namespace gw::server;
  StoreOptions options;
  std::int64_t players = 1000000;
  bool names = false;
  std::int64_t reports = 0;
  CLI::App app{"gravewick-server-seed: fill today's boards for the load benchmark"};
  app.add_option("--db", options.strDb, "sqlite:PATH or postgresql://...")->required();
  app.add_option("--redis", options.strRedis, "redis://HOST:PORT with PostgreSQL");
  app.add_option("--pg-connections", options.nConnections, "PostgreSQL connections");
  app.add_option("--players", players, "players with a result today");
  app.add_flag("--names", names, "register a ranking name for every player");
  app.add_option("--reports", reports, "then send this many money reports and print the store's rate");
  CLI11_PARSE(app, argc, argv);

  SystemClock clock;
  auto store = OpenStore(options, clock);
  std::mutex mutex;
  std::condition_variable cv;
  std::int64_t outstanding = 0;
  std::atomic<std::int64_t> failed{0};
  auto done = [&](bool ok) {
    if (!ok) ++failed;
    std::lock_guard lock(mutex);
    --outstanding;
    cv.notify_all();
  };
  auto wait_below = [&](std::int64_t limit) {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return outstanding < limit; });
  };
  std::mt19937_64 rng(7);
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t now = clock.NowMicros();
  const int day = LocalDay(now);
  for (std::int64_t i = 1; i <= players; ++i) {
    const std::string id = "p" + std::to_string(i);
    RankUpdate u;
    u.strPlayer = PlayerKey(id);
    u.nDay = day;
    u.result.nLevel = static_cast<std::int64_t>(rng() % 30) + 1;
    u.result.nCharacter = static_cast<std::int64_t>(rng() % 4);
    u.result.nValue = {static_cast<std::int64_t>(rng() % 5000000), static_cast<std::int64_t>(rng() % 3000),
                       static_cast<std::int64_t>(rng() % 7200)};
    u.result.tAt = {now + i, now + i, now + i};
    wait_below(20000);
    {
      std::lock_guard lock(mutex);
      outstanding += names ? 2 : 1;
    }
    store->UpdateRank(std::move(u), done);
    if (names) {
      auto name = CheckRankingName("P" + std::to_string(i));
      store->UpdateName(NameUpdate{PlayerKey(id), *name, now},
                        [&](NameOutcome o) { done(o == NameOutcome::e_ACCEPTED); });
    }
    if (i % 100000 == 0) std::fprintf(stderr, "seed: %lld players\n", static_cast<long long>(i));
  }
  wait_below(1);
  if (reports > 0) {
    const auto t0 = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < reports; ++i) {
      wait_below(20000);
      {
        std::lock_guard lock(mutex);
        ++outstanding;
      }
      store->AddReport(ReportRow{PlayerKey("p" + std::to_string(1 + i % std::max<std::int64_t>(1, players))),
                                 ReportKind::e_MONEY, 0, i, {}, now},
                       done);
    }
    wait_below(1);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("stored %lld reports in %.2f s: %.0f per second\n", static_cast<long long>(reports), s,
                static_cast<double>(reports) / s);
  }
  store->Shutdown();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeded %lld players in %.1f s (%lld failed)\n", static_cast<long long>(players), seconds,
              static_cast<long long>(failed.load()));
  return failed == 0 ? 0 : 1;
}
