// The SQLite store's hand-over of writes: many request threads at once, and writes
// that race the store's shutdown.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "server/clock.h"
#include "server/player_key.h"
#include "server/sqlite_hand_over.h"
#include "server/sqlite_store.h"

namespace gw::server::test {
namespace {

struct Item {
  int nProducer = 0;
  int nSeq = 0;
  Item* pNext = nullptr;
};

TEST(SqliteHandOver, EveryItemArrivesOnceInEachProducersOrderAndNoWakeIsLost) {
  constexpr int PRODUCERS = 4;
  constexpr int EACH = 20000;
  HandOver<Item> queue;
  std::vector<std::thread> producers;
  for (int p = 0; p < PRODUCERS; ++p) {
    producers.emplace_back([&queue, p] {
      for (int i = 0; i < EACH; ++i) {
        auto item = std::make_unique<Item>();
        item->nProducer = p;
        item->nSeq = i;
        queue.Push(std::move(item));
        // Now and then a pause, so the consumer empties the list and sleeps again.
        if (i % 997 == 0) std::this_thread::yield();
      }
    });
  }
  std::vector<int> next(PRODUCERS, 0);
  int received = 0;
  int timedOut = 0;
  std::vector<std::unique_ptr<Item>> taken;
  while (received < PRODUCERS * EACH) {
    taken.clear();
    if (queue.TakeAll(taken) == 0) {
      // Items are still coming, so a wait that runs to its end means a push did not wake it.
      if (!queue.WaitFor(std::chrono::seconds(20), [] { return false; })) ++timedOut;
      continue;
    }
    for (const auto& item : taken) {
      ASSERT_EQ(item->nSeq, next[static_cast<std::size_t>(item->nProducer)]) << "producer " << item->nProducer;
      ++next[static_cast<std::size_t>(item->nProducer)];
      ++received;
    }
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(timedOut, 0);
  EXPECT_TRUE(queue.Empty());
}

TEST(SqliteHandOver, AWakeWithItsStopConditionEndsTheWait) {
  HandOver<Item> queue;
  std::atomic<bool> stop{false};
  std::thread waiter([&] { EXPECT_FALSE(queue.WaitFor(std::chrono::hours(1), [&] { return stop.load(); })); });
  stop = true;
  queue.Wake();
  waiter.join();
}

// 2026-12-23 12:00:00 UTC.
constexpr std::int64_t NOON = 1798027200LL * 1000000LL;

TEST(SqliteStoreWrites, WritesRacingTheShutdownAreEachAnsweredOnceAndThoseAcceptedAreStored) {
  const auto dir = std::filesystem::temp_directory_path() / ("gw-store-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "gravewick.db").string();
  ManualClock clock(NOON);
  std::atomic<int> stored{0}, refused{0}, answers{0}, sent{0};
  constexpr int THREADS = 4;
  constexpr int MOST = 200000;  // each, should the stop never come
  {
    SqliteStore store(path, clock);
    std::atomic<int> started{0};
    std::array<std::atomic<bool>, THREADS> refusedTo{};
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t) {
      writers.emplace_back([&, t] {
        const std::string player = PlayerKey("dev" + std::to_string(t));
        // A refusal is answered at once, so each thread writes right up to the stop.
        for (int i = 0; i < MOST && !refusedTo[static_cast<std::size_t>(t)]; ++i) {
          ++sent;
          store.AddReport(ReportRow{player, ReportKind::e_MONEY, 0, i, {}, NOON}, [&](bool bStored) {
            ++answers;
            ++(bStored ? stored : refused);
            if (!bStored) refusedTo[static_cast<std::size_t>(t)] = true;
          });
          if (i == 100) ++started;
        }
      });
    }
    while (started.load() < THREADS) std::this_thread::yield();
    store.Shutdown();
    for (auto& w : writers) w.join();
    // Every write accepted before the stop was committed and answered before Shutdown returned.
    EXPECT_EQ(answers.load(), sent.load());
    EXPECT_GT(refused.load(), 0);
    EXPECT_FALSE(store.Healthy());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM reports", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), stored.load());
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(stored.load() + refused.load(), sent.load());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gw::server::test
