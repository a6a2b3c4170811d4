// Fills a store with today's results of many players, through the same store code
// the service uses, so the load benchmark starts from a full board.
//   gravewick-server-seed --db sqlite:PATH --players 1000000 [--redis URL] [--names]
// --direct writes a SQLite file's rows in bulk instead (players named, one result
// each, ids in player order), for boards of ten million that the store would take
// minutes to fill one commit at a time.
#include <CLI/CLI.hpp>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>

#include "server/clock.h"
#include "server/player_key.h"
#include "server/store.h"

namespace {

// Fills today's board with random results for players p1 to pN, either through the store or
// straight into SQLite. The direct path lets the store create the schema, closes it, then inserts
// every row over its own connection in one transaction. The other path sends asynchronous updates
// whose callbacks lower a shared count of outstanding work, and the sending loop blocks on that
// count so the queue stays bounded. Both paths start the generator from the same seed and draw
// level, character, score, kill and time in the same order, so player i gets the same numbers
// either way.
int SeedDirect(const std::string& strDb, std::int64_t players, const gw::server::Clock& clock) {
  using namespace gw::server;
  if (strDb.rfind("sqlite:", 0) != 0) {
    std::fprintf(stderr, "--direct needs --db sqlite:PATH\n");
    return 2;
  }
  // Drops the 7 characters of "sqlite:", so "sqlite:/tmp/a.db" opens /tmp/a.db.
  const std::string path = strDb.substr(7);
  const auto start = std::chrono::steady_clock::now();
  StoreOptions schema;
  schema.strDb = strDb;
  schema.nConnections = 1;
  // Must come before the inserts are prepared, since preparing fails on tables that do not exist
  // yet.
  OpenStore(schema, clock)->Shutdown();  // the schema, as the server makes it
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
  auto exec = [db](const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "seed: %s: %s\n", sql, error ? error : "?");
      std::exit(1);
    }
  };
  // A negative size counts KiB rather than pages, so this allows roughly 1 GB of page cache.
  exec("PRAGMA cache_size=-1000000");
  // SQLite no longer waits for the disk, so a power loss during the load can corrupt the file.
  exec("PRAGMA synchronous=OFF");
  sqlite3_stmt* player = nullptr;
  sqlite3_stmt* result = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO players(player_id, player_key, name, name_key, created_at) VALUES(?1, ?2, ?3, ?4, ?5)",
                     -1, &player, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO day_results(day, player_id, level, character, score, score_at, kill, kill_at, time,"
                     " time_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                     -1, &result, nullptr);
  std::mt19937_64 rng(7);
  // Read once, so every row lands on the same day even when the load runs past midnight.
  const std::int64_t now = clock.NowMicros();
  const int day = LocalDay(now);
  // One transaction spans all the rows; leaving early on a failed step never reaches the commit,
  // so none of them are kept.
  exec("BEGIN");
  for (std::int64_t i = 1; i <= players; ++i) {
    const std::string key = PlayerKey("p" + std::to_string(i));
    const std::string name = "P" + std::to_string(i);
    const std::string nameKey = "p" + std::to_string(i);
    // A statement that has been stepped must be reset before it takes new bindings.
    sqlite3_reset(player);
    sqlite3_bind_int64(player, 1, i);
    sqlite3_bind_text(player, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(player, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(player, 4, nameKey.data(), static_cast<int>(nameKey.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(player, 5, now);
    if (sqlite3_step(player) != SQLITE_DONE) return 1;
    sqlite3_reset(result);
    sqlite3_bind_int(result, 1, day);
    sqlite3_bind_int64(result, 2, i);
    sqlite3_bind_int64(result, 3, static_cast<std::int64_t>(rng() % 30) + 1);
    sqlite3_bind_int64(result, 4, static_cast<std::int64_t>(rng() % 4));
    const std::int64_t values[] = {static_cast<std::int64_t>(rng() % 5000000), static_cast<std::int64_t>(rng() % 3000),
                                   static_cast<std::int64_t>(rng() % 7200)};
    for (int t = 0; t < 3; ++t) {
      // Each value sits beside its time: t=0 binds 5 and 6 (score), t=1 binds 7 and 8 (kill), t=2
      // binds 9 and 10 (time).
      sqlite3_bind_int64(result, 5 + 2 * t, values[t]);
      // Times are in microseconds and differ by player: number 10,000,000 is stamped ten seconds
      // after the first.
      sqlite3_bind_int64(result, 6 + 2 * t, now + i);
    }
    if (sqlite3_step(result) != SQLITE_DONE) return 1;
    if (i % 1000000 == 0) std::fprintf(stderr, "seed: %lld players\n", static_cast<long long>(i));
  }
  exec("COMMIT");
  sqlite3_finalize(player);
  sqlite3_finalize(result);
  // Has to follow the commit, as a checkpoint cannot run inside an open write transaction. In WAL
  // mode it moves the rows into the main file and empties the log.
  exec("PRAGMA wal_checkpoint(TRUNCATE)");
  sqlite3_close(db);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeded %lld players in %.1f s (direct)\n", static_cast<long long>(players), seconds);
  return 0;
}

}  // namespace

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
  bool direct = false;
  app.add_flag("--direct", direct, "SQLite only: write the rows in bulk, not through the store");
  CLI11_PARSE(app, argc, argv);

  SystemClock clock;
  // The bulk path takes only the database and player count, so --names, --reports and --redis have
  // no effect with it.
  if (direct) return SeedDirect(options.strDb, players, clock);
  auto store = OpenStore(options, clock);
  std::mutex mutex;
  std::condition_variable cv;
  std::int64_t outstanding = 0;
  std::atomic<std::int64_t> failed{0};
  // Runs once per finished operation and may be called from a store thread. It refers to locals of
  // main, so the count must drain to zero before they go away.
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
    // Checked before adding, so with names a count of 19999 can still rise to 20001.
    wait_below(20000);
    {
      // Counted before the call, or a quick callback could take the total below zero. The lock is
      // released first because a callback run inside the call would need it.
      std::lock_guard lock(mutex);
      outstanding += names ? 2 : 1;
    }
    store->UpdateRank(std::move(u), done);
    if (names) {
      auto name = CheckRankingName("P" + std::to_string(i));
      // Any outcome but acceptance counts as a failure, so one player can add two to the total.
      store->UpdateName(NameUpdate{PlayerKey(id), *name, now},
                        [&](NameOutcome o) { done(o == NameOutcome::e_ACCEPTED); });
    }
    if (i % 100000 == 0) std::fprintf(stderr, "seed: %lld players\n", static_cast<long long>(i));
  }
  // Below 1 means nothing is outstanding, which keeps unfinished seeding out of the report timing.
  wait_below(1);
  if (reports > 0) {
    const auto t0 = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < reports; ++i) {
      wait_below(20000);
      {
        std::lock_guard lock(mutex);
        ++outstanding;
      }
      // Reports go round the players in turn: with 3 players, i = 0, 1, 2, 3 gives p1, p2, p3, p1.
      // The max avoids a division by zero when there are no players.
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
  // Failed reports count here too, since they share the same callback.
  return failed == 0 ? 0 : 1;
}
