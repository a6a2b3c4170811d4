#include "server/sqlite_store.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>

#include "server/clock.h"

namespace gw::server {

namespace {

// Each step moves the schema one version up; a new version appends a step here.
const char* const MIGRATIONS[] = {
    // 1: players, every report as a row with its time, and the best results per day.
    R"sql(
      CREATE TABLE players(
        player_id INTEGER PRIMARY KEY,
        player_key TEXT NOT NULL UNIQUE,
        name TEXT,
        name_key TEXT UNIQUE,
        created_at INTEGER NOT NULL);
      CREATE TABLE reports(
        report_id INTEGER PRIMARY KEY,
        player_id INTEGER NOT NULL REFERENCES players(player_id),
        kind INTEGER NOT NULL,
        type INTEGER NOT NULL,
        value INTEGER NOT NULL,
        detail TEXT,
        at INTEGER NOT NULL);
      CREATE TABLE day_results(
        day INTEGER NOT NULL,
        player_id INTEGER NOT NULL REFERENCES players(player_id),
        level INTEGER NOT NULL,
        character INTEGER NOT NULL,
        score INTEGER NOT NULL, score_at INTEGER NOT NULL,
        kill INTEGER NOT NULL, kill_at INTEGER NOT NULL,
        time INTEGER NOT NULL, time_at INTEGER NOT NULL,
        PRIMARY KEY(day, player_id)) WITHOUT ROWID;
    )sql",
    // 2: name keys follow Unicode (case folding and confusable skeletons); the keys
    // are computed again in code (RekeyNames).
    "",
};

std::string SqliteError(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

bool SameResult(const DayResult& a, const DayResult& b) {
  return a.nLevel == b.nLevel && a.nCharacter == b.nCharacter && a.nValue == b.nValue && a.tAt == b.tAt;
}

void Bind(sqlite3_stmt* st, int i, std::int64_t v) { sqlite3_bind_int64(st, i, v); }
void Bind(sqlite3_stmt* st, int i, const std::string& v) {
  sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct SqliteStore::Pending {
  // Players first seen in this group, numbered after those in the table.
  std::unordered_map<std::string, Resolved> newPlayers;
  std::vector<std::pair<PlayerTable::Key, std::int64_t>> added;
  std::unordered_map<std::uint32_t, std::string> names;
  std::unordered_map<std::uint64_t, DayResult> results;  // by day << 32 | player
};

SqliteStore::SqliteStore(const std::string& strPath, const Clock& clock) : m_clock(clock), m_strPath(strPath) {
  if (sqlite3_open_v2(strPath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = SqliteError(m_db, "cannot open database " + strPath);
    sqlite3_close(m_db);
    throw std::runtime_error(message);
  }
  try {
    sqlite3_busy_timeout(m_db, 5000);
    // A result update changes one row of a leaf page, and the log takes the whole page:
    // small pages make the log, its writes and its checkpoints a quarter of what 4 KiB
    // pages cost. Only a new file takes it; an existing one keeps its size.
    Exec(("PRAGMA page_size=" + std::to_string(PAGE_SIZE)).c_str());
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // The writer resolves or creates every player before it writes rows that name
    // one, in the same transaction; enforcing the keys again would cost a random
    // read of the players table for every report.
    Exec("PRAGMA foreign_keys=OFF");
    Exec("PRAGMA cache_size=-65536");
    // Checkpoints run from the writer loop between groups, not inside a commit.
    Exec("PRAGMA wal_autocheckpoint=0");
    Exec(("PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT)).c_str());
    sqlite3_wal_hook(
        m_db,
        [](void* self, sqlite3*, const char*, int nPages) {
          static_cast<SqliteStore*>(self)->m_nWalPages = nPages;
          return SQLITE_OK;
        },
        this);
    Migrate();
    m_nPageSize = static_cast<int>(QueryInt("PRAGMA page_size"));
    Prepare();
    Rebuild();
  } catch (const std::exception& e) {
    sqlite3_close_v2(m_db);
    throw std::runtime_error(strPath + ": " + e.what());
  }
  // The copier's connection must have read the file once: until then it does not know
  // the file is in WAL mode, and its checkpoints silently do nothing.
  if (sqlite3_open_v2(strPath.c_str(), &m_copierDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_exec(m_copierDb,
                   "PRAGMA wal_autocheckpoint=0; PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema",
                   nullptr, nullptr, nullptr) == SQLITE_OK) {
    m_copier = std::thread([this] { CopierLoop(); });
  } else {
    // Without it the writer does the whole checkpoint itself, as it can.
    spdlog::warn("sqlite: no second connection for checkpoints: {}", sqlite3_errmsg(m_copierDb));
    sqlite3_close_v2(m_copierDb);
    m_copierDb = nullptr;
  }
  m_answerer = std::thread([this] { AnswerLoop(); });
  m_writer = std::thread([this] { WriterLoop(); });
}

SqliteStore::~SqliteStore() {
  Shutdown();
  for (sqlite3_stmt* st : {m_insertPlayer, m_insertReport, m_updateName, m_upsertResult, m_updateResult, m_nameOwner}) {
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(m_db);
}

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

std::int64_t SqliteStore::QueryInt(const char* sql) {
  sqlite3_stmt* st = nullptr;
  std::int64_t value = 0;
  if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    value = sqlite3_column_int64(st, 0);
  }
  sqlite3_finalize(st);
  return value;
}

void SqliteStore::Migrate() {
  Exec("BEGIN IMMEDIATE");
  try {
    Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    int version = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT max(version) FROM schema_version", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    constexpr int known = static_cast<int>(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]));
    if (version > known) {
      throw std::runtime_error("database schema version " + std::to_string(version) +
                               " is newer than this server knows (" + std::to_string(known) + ")");
    }
    for (int v = version; v < known; ++v) {
      Exec(MIGRATIONS[v]);
      if (v + 1 == 2) RekeyNames();
      Exec(("INSERT INTO schema_version(version) VALUES(" + std::to_string(v + 1) + ")").c_str());
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteStore::RekeyNames() {
  std::vector<std::pair<std::int64_t, std::string>> named;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(m_db, "SELECT player_id, name FROM players WHERE name IS NOT NULL ORDER BY player_id", -1, &st,
                     nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    named.emplace_back(sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  }
  sqlite3_finalize(st);
  Exec("UPDATE players SET name_key = NULL");
  sqlite3_prepare_v2(m_db, "UPDATE players SET name_key = ?1 WHERE player_id = ?2", -1, &st, nullptr);
  std::set<std::string> taken;
  int shared = 0;
  for (const auto& [id, name] : named) {
    auto key = NameKey(name);
    // Names that only now count as one: the first registered keeps it, the others
    // keep showing theirs but own no key until they register again.
    if (!key || !taken.insert(*key).second) {
      ++shared;
      continue;
    }
    sqlite3_reset(st);
    Bind(st, 1, *key);
    Bind(st, 2, id);
    if (sqlite3_step(st) != SQLITE_DONE) {
      sqlite3_finalize(st);
      throw std::runtime_error(SqliteError(m_db, "rekey names"));
    }
  }
  sqlite3_finalize(st);
  if (shared > 0) spdlog::warn("{} ranking names look like an earlier one and own no name key now", shared);
}

void SqliteStore::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** st) {
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
      throw std::runtime_error(SqliteError(m_db, "cannot prepare statement"));
    }
  };
  prepare("INSERT INTO players(player_key, created_at) VALUES(?1, ?2)", &m_insertPlayer);
  prepare("INSERT INTO reports(player_id, kind, type, value, detail, at) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
          &m_insertReport);
  prepare("UPDATE players SET name = ?1, name_key = ?2 WHERE player_id = ?3", &m_updateName);
  prepare(
      "INSERT OR REPLACE INTO day_results(day, player_id, level, character, score, score_at, kill, kill_at,"
      " time, time_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
      &m_upsertResult);
  prepare("SELECT player_id FROM players WHERE name_key = ?1", &m_nameOwner);
  prepare(
      "UPDATE day_results SET level = ?3, character = ?4, score = ?5, score_at = ?6, kill = ?7, kill_at = ?8,"
      " time = ?9, time_at = ?10 WHERE day = ?1 AND player_id = ?2",
      &m_updateResult);
}

struct SqliteStore::DayScan {
  struct Day {
    int nDay;
    std::vector<std::int64_t> ids;  // player row id of each result
    std::vector<ResultRow> rows;
  };
  std::vector<Day> days;
  std::string strError;
};

void SqliteStore::ScanDays(DayScan& scan) const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(m_strPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    scan.strError = SqliteError(db, "open");
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_exec(db, "PRAGMA cache_size=-1024", nullptr, nullptr, nullptr);
  for (DayScan::Day& day : scan.days) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT player_id, level, character, score, score_at, kill, kill_at, time, time_at"
                           " FROM day_results WHERE day = ?1 ORDER BY player_id",
                           -1, &st, nullptr) != SQLITE_OK) {
      scan.strError = SqliteError(db, "prepare");
      break;
    }
    Bind(st, 1, day.nDay);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      DayResult r;
      r.nLevel = sqlite3_column_int64(st, 1);
      r.nCharacter = sqlite3_column_int64(st, 2);
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
        r.nValue[static_cast<std::size_t>(t)] = sqlite3_column_int64(st, 3 + 2 * t);
        r.tAt[static_cast<std::size_t>(t)] = sqlite3_column_int64(st, 4 + 2 * t);
      }
      day.ids.push_back(sqlite3_column_int64(st, 0));
      day.rows.push_back(ResultRow::Pack(0, r));
    }
    if (rc != SQLITE_DONE) scan.strError = SqliteError(db, "scan");
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
}

void SqliteStore::Rebuild() {
  std::unique_lock lock(m_stateMutex);
  const auto started = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
  // Large buffers (the scans, the sorts) always get pages of their own, which go
  // back to the system when freed; otherwise glibc raises the threshold after the
  // first one and keeps their memory in the heaps of the threads that sorted.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  m_players = PlayerTable();
  m_days.clear();
  // One pass over each table in key order, the day results on a connection of
  // their own meanwhile; a scan needs no page cache.
  Exec("PRAGMA cache_size=-1024");
  std::int64_t now = m_clock.NowMicros();
  DayScan days;
  for (int day : {LocalDay(now - MICROS_PER_DAY), LocalDay(now)}) days.days.push_back({day, {}, {}});
  std::thread loader([this, &days] { ScanDays(days); });
  struct Joiner {
    std::thread& thread;
    ~Joiner() {
      if (thread.joinable()) thread.join();
    }
  } joiner{loader};
  sqlite3_stmt* st = nullptr;
  // Ids are handed out one after another, so the highest tells the count without a scan.
  sqlite3_prepare_v2(m_db, "SELECT coalesce(max(player_id), 0) FROM players", -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW) {
    m_players.Reserve(static_cast<std::size_t>(sqlite3_column_int64(st, 0)));
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(m_db, "SELECT player_id, player_key, name FROM players ORDER BY player_id", -1, &st, nullptr);
  std::int64_t skipped = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto key = PlayerTable::ParseKey(
        {reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), static_cast<std::size_t>(sqlite3_column_bytes(st, 1))});
    // No request can name a key that is not a hash the service made.
    if (!key) {
      ++skipped;
      continue;
    }
    std::uint32_t player = m_players.Add(*key, sqlite3_column_int64(st, 0));
    // Only the shown name is loaded: who owns a name is asked of the file's index, so a
    // name left without a key (see RekeyNames) is shown like any other but owns nothing.
    if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
      m_players.SetName(player, {reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, 2))});
    }
  }
  sqlite3_finalize(st);
  if (skipped > 0) spdlog::warn("sqlite: {} players with a malformed key are not loaded", skipped);

  const auto playersLoaded = std::chrono::steady_clock::now();
  std::size_t results = 0;
  loader.join();
  if (!days.strError.empty()) throw std::runtime_error("cannot read the day results: " + days.strError);
  for (DayScan::Day& day : days.days) {
    // Both scans are in id order, so one sweep matches each result with its player.
    std::size_t kept = 0;
    std::uint32_t player = 0;
    for (std::size_t i = 0; i < day.rows.size(); ++i) {
      while (player < m_players.Size() && m_players.Id(player) < day.ids[i]) ++player;
      if (player == m_players.Size() || m_players.Id(player) != day.ids[i]) continue;  // player not loaded
      day.rows[i].nPlayer = player;
      day.rows[kept++] = day.rows[i];
    }
    day.rows.resize(kept);
    results += kept;
    if (kept > 0) m_days[day.nDay].Load(day.rows, kept + kept / 4 + 1024);
    day = DayScan::Day{};
  }
  m_players.ShrinkToFit();
  // Results are updated at random across the whole day, so a bigger cache would
  // hit little more often; the operating system's page cache serves the rest.
  Exec("PRAGMA cache_size=-8192");
#if defined(__GLIBC__)
  malloc_trim(0);  // the scan's buffers go back to the system
#endif
  using Seconds = std::chrono::duration<double>;
  const auto done = std::chrono::steady_clock::now();
  spdlog::info("sqlite: {} players loaded in {:.2f} s, {} results and their boards in {:.2f} s", m_players.Size(),
               Seconds(playersLoaded - started).count(), results, Seconds(done - playersLoaded).count());
}

void SqliteStore::Enqueue(std::unique_ptr<Job> job) {
  m_nEnqueuing.fetch_add(1, std::memory_order_seq_cst);
  if (!m_bStopping.load(std::memory_order_seq_cst)) {
    m_nQueued.fetch_add(1, std::memory_order_relaxed);
    m_queue.Push(std::move(job));
    m_nEnqueuing.fetch_sub(1, std::memory_order_seq_cst);
    return;
  }
  m_nEnqueuing.fetch_sub(1, std::memory_order_seq_cst);
  // Shut down: nothing more is stored, and the caller hears so.
  if (job->eKind == Job::Kind::e_NAME) {
    job->nameAck(NameOutcome::e_FAILED);
  } else {
    job->ack(false);
  }
}

void SqliteStore::AddReport(ReportRow row, Ack done) {
  auto job = std::make_unique<Job>();
  job->eKind = Job::Kind::e_REPORT;
  job->report = std::move(row);
  job->ack = std::move(done);
  Enqueue(std::move(job));
}

void SqliteStore::UpdateRank(RankUpdate update, Ack done) {
  auto job = std::make_unique<Job>();
  job->eKind = Job::Kind::e_RANK;
  job->rank = std::move(update);
  job->ack = std::move(done);
  Enqueue(std::move(job));
}

void SqliteStore::UpdateName(NameUpdate update, NameAck done) {
  auto job = std::make_unique<Job>();
  job->eKind = Job::Kind::e_NAME;
  job->name = std::move(update);
  job->nameAck = std::move(done);
  Enqueue(std::move(job));
}

std::size_t SqliteStore::QueueDepth() const { return m_nQueued.load(std::memory_order_relaxed); }

bool SqliteStore::Healthy() const { return m_bHealthy.load() && !m_bStopping.load(); }

void SqliteStore::Shutdown() {
  std::lock_guard shutdown(m_shutdownMutex);
  if (m_bStopping.exchange(true) && !m_writer.joinable()) return;
  m_queue.Wake();
  if (m_writer.joinable()) m_writer.join();
  m_bAnswererStopping = true;
  m_answers.Wake();
  if (m_answerer.joinable()) m_answerer.join();
  {
    std::lock_guard lock(m_copyMutex);
    m_bCopierStopping = true;
    m_copyCv.notify_all();
  }
  if (m_copier.joinable()) m_copier.join();
  if (m_copierDb) sqlite3_close_v2(m_copierDb);
  m_copierDb = nullptr;
  // Everything is committed: fold the log into the file and empty it.
  Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
}

void SqliteStore::WriterLoop() {
  pthread_setname_np(pthread_self(), "gw-writer");
  // What was taken from the queue beyond a group's size waits here, oldest first.
  std::vector<std::unique_ptr<Job>> backlog;
  const auto stopping = [this] { return m_bStopping.load(); };
  for (;;) {
    m_queue.TakeAll(backlog);
    if (backlog.empty()) {
      if (m_bStopping.load()) {
        // Stopping, and nothing left to commit once no request thread is still pushing.
        if (m_nEnqueuing.load() == 0 && m_queue.Empty()) break;
        std::this_thread::yield();
      } else if (!m_bWrittenSinceCheckpoint) {
        m_queue.WaitFor(std::chrono::hours(1), stopping);
      } else if (!m_queue.WaitFor(std::chrono::seconds(1), stopping) && !m_bStopping.load()) {
        // A quiet moment after writes: the log is flushed and restarted within a second.
        CheckpointIfDue();
      }
      continue;
    }
    std::vector<std::unique_ptr<Job>> jobs;
    if (backlog.size() <= MAX_GROUP) {
      jobs.swap(backlog);
    } else {
      const auto end = backlog.begin() + static_cast<std::ptrdiff_t>(MAX_GROUP);
      jobs.assign(std::make_move_iterator(backlog.begin()), std::make_move_iterator(end));
      backlog.erase(backlog.begin(), end);
    }
    m_nQueued.fetch_sub(jobs.size(), std::memory_order_relaxed);
    std::vector<int> outcomes(jobs.size(), 0);
    Pending pending;
    bool committed = CommitGroup(jobs, outcomes, pending);
    m_bHealthy = committed;
    m_bWrittenSinceCheckpoint = m_bWrittenSinceCheckpoint || committed;
    auto answers = std::make_unique<Answers>();
    answers->jobs = std::move(jobs);
    answers->outcomes = std::move(outcomes);
    answers->bCommitted = committed;
    m_answers.Push(std::move(answers));
    // Between groups, so a checkpoint never holds up the group it follows.
    CheckpointIfDue();
  }
}

void SqliteStore::AnswerLoop() {
  pthread_setname_np(pthread_self(), "gw-answer");
  std::vector<std::unique_ptr<Answers>> groups;
  for (;;) {
    m_answers.TakeAll(groups);
    if (groups.empty()) {
      // The writer has stopped before this is set, so nothing comes after it; what it
      // pushed just before is seen now.
      if (m_bAnswererStopping.load()) {
        if (m_answers.Empty()) return;
        continue;
      }
      m_answers.WaitFor(std::chrono::hours(1), [this] { return m_bAnswererStopping.load(); });
      continue;
    }
    for (const auto& group : groups) {
      for (std::size_t i = 0; i < group->jobs.size(); ++i) {
        Job& job = *group->jobs[i];
        if (job.eKind == Job::Kind::e_NAME) {
          job.nameAck(!group->bCommitted ? NameOutcome::e_FAILED
                                         : (group->outcomes[i] == 0 ? NameOutcome::e_ACCEPTED : NameOutcome::e_TAKEN));
        } else {
          job.ack(group->bCommitted);
        }
      }
    }
    groups.clear();  // the requests' data is freed here too, not on the writer
  }
}

void SqliteStore::CheckpointIfDue() {
  if (!m_bWrittenSinceCheckpoint) return;
  const int nPages = m_nWalPages.load();
  const std::int64_t nBytes = static_cast<std::int64_t>(nPages) * m_nPageSize;
  const bool bDue = nBytes >= WAL_RESTART_BYTES ||
                    std::chrono::steady_clock::now() - m_tLastCheckpoint >= std::chrono::seconds(1);
  if (m_copier.joinable()) {
    std::unique_lock lock(m_copyMutex);
    const int nLeft = nPages - m_nCopiedPages.load();
    if (!m_bCopying && (nLeft >= COPY_PAGES || (bDue && nLeft > LEFT_PAGES))) {
      m_bCopying = true;
      m_copyCv.notify_all();
    }
    if (m_bCopying && (nLeft > LAG_PAGES || bDue)) {
      // The copier shares the CPUs with the request threads and this one, and may fall
      // behind; a log that reaches its bound then holds the writer up for the whole copy
      // at once (a tenth of a second and more, measured). While a restart waits for the
      // copier, or the copier is far behind, a short pause per group gives it room
      // instead, and slows the writes a little while the delay is still small.
      // The further behind, the longer, so the writes settle at the copier's pace.
      const int nPauses = std::clamp(nLeft / LAG_PAGES, 1, MAX_LAG_PAUSES);
      m_copyCv.wait_for(lock, nPauses * LAG_PAUSE, [this] { return !m_bCopying; });
    }
    if (!bDue) return;
    if (m_bCopying) {
      // Restart at a later gap, once the copier has caught up; only a log at its bound
      // waits for the copier's pass to end (the checkpoint lock is the copier's until then).
      if (nBytes < WAL_FORCE_BYTES) return;
      m_copyCv.wait(lock, [this] { return !m_bCopying; });
    }
  }
  // Only this connection writes and nobody else reads the file, so a RESTART
  // checkpoint completes at once: the next commit starts the log from its beginning,
  // and journal_size_limit cuts a file that grew past the limit.
  if (Checkpoint(SQLITE_CHECKPOINT_RESTART)) {
    m_bWrittenSinceCheckpoint = false;
    m_nWalPages = 0;
    m_nCopiedPages = 0;
  }
  m_tLastCheckpoint = std::chrono::steady_clock::now();
}

void SqliteStore::CopierLoop() {
  pthread_setname_np(pthread_self(), "gw-copier");
  std::unique_lock lock(m_copyMutex);
  for (;;) {
    m_copyCv.wait(lock, [this] { return m_bCopierStopping || m_bCopying; });
    if (m_bCopierStopping) return;
    lock.unlock();
    // PASSIVE: takes no lock the writer needs; each pass copies what the log holds as
    // it starts, so passes follow each other until what came meanwhile is little (or a
    // writer faster than the copy has had many passes, or the log is at its bound: the
    // restart then copies more).
    auto tSynced = std::chrono::steady_clock::now();
    for (int nPass = 0; nPass < COPY_PASSES; ++nPass) {
      int nLog = 0, nCopied = 0;
      if (sqlite3_wal_checkpoint_v2(m_copierDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &nLog, &nCopied) != SQLITE_OK) {
        spdlog::warn("sqlite background checkpoint failed: {}", sqlite3_errmsg(m_copierDb));
        break;
      }
      const int nPages = m_nWalPages.load();
      // A log at its bound is the writer's to restart now, without waiting for more passes.
      // The writer's restart copies and flushes what is left, a few milliseconds per
      // hundred pages on a busy disk; the last short passes here take that off it.
      const bool bLast = nPages - nCopied <= DONE_PAGES ||
                         static_cast<std::int64_t>(nPages) * m_nPageSize >= WAL_FORCE_BYTES || nPass + 1 == COPY_PASSES;
      // SQLite flushes the file only after a pass that reached the end of the log,
      // which a pass beside a busy writer never does: the writer's restart would then
      // flush everything the copier wrote. The copier flushes it before it hands back,
      // and now and then on the way; not after every pass, since a page that several
      // passes copied is then written to the disk once (the flush, not the copy, was
      // most of a pass, and passes fell behind the log).
      const auto now = std::chrono::steady_clock::now();
      if (bLast || now - tSynced >= COPY_SYNC_INTERVAL) {
        tSynced = now;
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(m_copierDb, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
          spdlog::warn("sqlite background checkpoint could not flush the file");
          break;
        }
      }
      m_nCopiedPages = nCopied;
      if (bLast) break;
    }
    lock.lock();
    m_bCopying = false;
    m_copyCv.notify_all();
  }
}

bool SqliteStore::Checkpoint(int nMode) {
  int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, nMode, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    spdlog::warn("sqlite checkpoint failed: {}", sqlite3_errmsg(m_db));
    return false;
  }
  return true;
}

SqliteStore::Resolved SqliteStore::ResolvePlayer(const std::string& strKey, std::int64_t tAt, Pending& pending) {
  auto key = PlayerTable::ParseKey(strKey);
  if (!key) throw std::runtime_error("malformed player key");
  if (auto player = m_players.Find(*key)) return Resolved{*player, m_players.Id(*player)};
  if (auto it = pending.newPlayers.find(strKey); it != pending.newPlayers.end()) return it->second;
  sqlite3_reset(m_insertPlayer);
  Bind(m_insertPlayer, 1, strKey);
  Bind(m_insertPlayer, 2, tAt);
  if (sqlite3_step(m_insertPlayer) != SQLITE_DONE) throw std::runtime_error(SqliteError(m_db, "insert player"));
  Resolved resolved{static_cast<std::uint32_t>(m_players.Size() + pending.added.size()), sqlite3_last_insert_rowid(m_db)};
  pending.newPlayers.emplace(strKey, resolved);
  pending.added.emplace_back(*key, resolved.nId);
  return resolved;
}

bool SqliteStore::CommitGroup(std::vector<std::unique_ptr<Job>>& jobs, std::vector<int>& outcomes, Pending& pending) {
  auto step = [this](sqlite3_stmt* st, const char* what) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(SqliteError(m_db, what));
  };
  try {
    Exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      Job& job = *jobs[i];
      if (job.eKind == Job::Kind::e_REPORT) {
        const ReportRow& r = job.report;
        std::int64_t player = ResolvePlayer(r.strPlayer, r.tAt, pending).nId;
        sqlite3_reset(m_insertReport);
        Bind(m_insertReport, 1, player);
        Bind(m_insertReport, 2, static_cast<std::int64_t>(r.eKind));
        Bind(m_insertReport, 3, r.nType);
        Bind(m_insertReport, 4, r.nValue);
        if (r.strDetail.empty()) {
          sqlite3_bind_null(m_insertReport, 5);
        } else {
          Bind(m_insertReport, 5, r.strDetail);
        }
        Bind(m_insertReport, 6, r.tAt);
        step(m_insertReport, "insert report");
      } else if (job.eKind == Job::Kind::e_RANK) {
        const RankUpdate& u = job.rank;
        const Resolved player = ResolvePlayer(u.strPlayer, u.result.tAt[0], pending);
        const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(u.nDay)) << 32 | player.nPlayer;
        auto [slot, fresh] = pending.results.try_emplace(key);
        std::optional<DayResult> stored;
        if (!fresh) {
          stored = slot->second;
        } else if (auto day = m_days.find(u.nDay); day != m_days.end()) {
          stored = day->second.Find(player.nPlayer);
        }
        const DayResult merged = MergeDayResult(stored ? &*stored : nullptr, u.result);
        if (stored && SameResult(*stored, merged)) {
          // Nothing better and nothing new: no row to write, no board to move.
          if (fresh) pending.results.erase(slot);
          continue;
        }
        slot->second = merged;
        // A row the day already has is changed where it lies, which costs one seek
        // instead of the delete and insert of a replace.
        sqlite3_stmt* st = stored ? m_updateResult : m_upsertResult;
        sqlite3_reset(st);
        Bind(st, 1, u.nDay);
        Bind(st, 2, player.nId);
        Bind(st, 3, merged.nLevel);
        Bind(st, 4, merged.nCharacter);
        for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
          Bind(st, 5 + 2 * t, merged.nValue[static_cast<std::size_t>(t)]);
          Bind(st, 6 + 2 * t, merged.tAt[static_cast<std::size_t>(t)]);
        }
        step(st, "store day result");
        if (stored && sqlite3_changes(m_db) != 1) throw std::runtime_error("day result row missing from the file");
      } else {
        const NameUpdate& u = job.name;
        // The file's unique index knows who owns a name, counting the names changed
        // earlier in this group, so no copy of it is kept in memory. A taken name is
        // refused before the player is created.
        sqlite3_reset(m_nameOwner);
        Bind(m_nameOwner, 1, u.name.strKey);
        std::int64_t owner = 0;
        if (int rc = sqlite3_step(m_nameOwner); rc == SQLITE_ROW) {
          owner = sqlite3_column_int64(m_nameOwner, 0);
        } else if (rc != SQLITE_DONE) {
          throw std::runtime_error(SqliteError(m_db, "find name owner"));
        }
        sqlite3_reset(m_nameOwner);
        if (owner != 0) {
          std::int64_t known = 0;
          if (auto found = m_players.Find(u.strPlayer)) known = m_players.Id(*found);
          if (auto it = pending.newPlayers.find(u.strPlayer); it != pending.newPlayers.end()) known = it->second.nId;
          if (owner != known) {
            outcomes[i] = 1;
            continue;
          }
        }
        const Resolved player = ResolvePlayer(u.strPlayer, u.tAt, pending);
        sqlite3_reset(m_updateName);
        Bind(m_updateName, 1, u.name.strName);
        Bind(m_updateName, 2, u.name.strKey);
        Bind(m_updateName, 3, player.nId);
        // The index has the last word; only this statement is undone, the group goes on.
        if (int rc = sqlite3_step(m_updateName); rc == SQLITE_CONSTRAINT) {
          if (sqlite3_extended_errcode(m_db) != SQLITE_CONSTRAINT_UNIQUE) {
            throw std::runtime_error(SqliteError(m_db, "store name"));
          }
          outcomes[i] = 1;
          continue;
        } else if (rc != SQLITE_DONE) {
          throw std::runtime_error(SqliteError(m_db, "store name"));
        }
        pending.names[player.nPlayer] = u.name.strName;
        sqlite3_reset(m_insertReport);
        Bind(m_insertReport, 1, player.nId);
        Bind(m_insertReport, 2, static_cast<std::int64_t>(ReportKind::e_NAME));
        Bind(m_insertReport, 3, std::int64_t{0});
        Bind(m_insertReport, 4, std::int64_t{0});
        Bind(m_insertReport, 5, u.name.strName);
        Bind(m_insertReport, 6, u.tAt);
        step(m_insertReport, "insert name report");
      }
    }
    Exec("COMMIT");
  } catch (const std::exception& e) {
    spdlog::error("sqlite: group of {} writes not stored: {}", jobs.size(), e.what());
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  std::unique_lock lock(m_stateMutex);
  for (auto& [key, id] : pending.added) m_players.Add(key, id);
  for (auto& [player, name] : pending.names) m_players.SetName(player, name);
  for (auto& [key, result] : pending.results) {
    m_days[static_cast<int>(key >> 32)].Put(static_cast<std::uint32_t>(key), result);
  }
  if (!pending.results.empty() || !pending.names.empty()) ++m_nGeneration;
  while (m_days.size() > static_cast<std::size_t>(BOARD_DAYS)) m_days.erase(m_days.begin());
  return true;
}

std::shared_ptr<const std::string> SqliteStore::TopOf(int nDay, int nType, std::size_t nLines) const {
  // Called under the shared state lock, so the generation cannot change meanwhile.
  {
    std::lock_guard lock(m_topMutex);
    auto it = m_top.find({nDay, nType});
    if (it != m_top.end() && it->second.nGeneration == m_nGeneration && it->second.nLines == nLines) {
      return it->second.strText;
    }
  }
  std::vector<RankLine> lines;
  if (auto day = m_days.find(nDay); day != m_days.end()) {
    std::int64_t rank = 0;
    for (const ResultRow* r : day->second.Top(nType, nLines)) {
      lines.push_back(RankLine{++rank, std::string(m_players.Name(r->nPlayer)), r->nLevel, r->nCharacter,
                               r->entry[0].nValue, r->entry[1].nValue, r->entry[2].nValue});
    }
  }
  auto text = std::make_shared<const std::string>(FormatRankLines(lines));
  std::lock_guard lock(m_topMutex);
  m_top[{nDay, nType}] = TopText{m_nGeneration, nLines, text};
  return text;
}

void SqliteStore::ReadRankList(RankQuery query, RankAck done) {
  std::string payload;
  {
    std::shared_lock lock(m_stateMutex);
    RankLine own;
    std::optional<std::uint32_t> player = m_players.Find(query.strPlayer);
    if (player) own.strName = m_players.Name(*player);
    auto day = m_days.find(query.nDay);
    if (day != m_days.end() && player) {
      if (auto r = day->second.Find(*player)) {
        own.nRank = day->second.RankOf(query.nType, *player);
        own.nLevel = r->nLevel;
        own.nCharacter = r->nCharacter;
        own.nScore = r->nValue[0];
        own.nKill = r->nValue[1];
        own.nTime = r->nValue[2];
      }
    }
    payload = FormatRankLines({own});
    if (query.nLimit > 1) payload += *TopOf(query.nDay, query.nType, query.nLimit - 1);
  }
  done(std::move(payload));
}

}  // namespace gw::server
