#include "server/sqlite_store.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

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

void Bind(sqlite3_stmt* st, int i, std::int64_t v) { sqlite3_bind_int64(st, i, v); }
void Bind(sqlite3_stmt* st, int i, const std::string& v) {
  sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct SqliteStore::Pending {
  std::unordered_map<std::string, std::int64_t> newPlayers;
  std::unordered_map<std::int64_t, PlayerInfo> names;
  std::unordered_map<std::string, std::int64_t> nameOwners;  // 0: released
  std::map<std::pair<int, std::int64_t>, DayResult> results;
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
  m_writer = std::thread([this] { WriterLoop(); });
}

SqliteStore::~SqliteStore() {
  Shutdown();
  for (sqlite3_stmt* st : {m_insertPlayer, m_insertReport, m_updateName, m_upsertResult}) sqlite3_finalize(st);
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
}

void SqliteStore::Rebuild() {
  std::unique_lock lock(m_stateMutex);
  m_playerIds.clear();
  m_players.clear();
  m_nameOwners.clear();
  m_days.clear();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(m_db, "SELECT player_id, player_key, name, name_key FROM players", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::int64_t id = sqlite3_column_int64(st, 0);
    m_playerIds.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), id);
    if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
      // A name without a key is shown but owns nothing (see RekeyNames).
      const bool bOwned = sqlite3_column_type(st, 3) != SQLITE_NULL;
      PlayerInfo info{reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                      bOwned ? reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) : ""};
      if (bOwned) m_nameOwners.emplace(info.strNameKey, id);
      m_players.emplace(id, std::move(info));
    }
  }
  sqlite3_finalize(st);

  std::int64_t now = m_clock.NowMicros();
  int today = LocalDay(now);
  int yesterday = LocalDay(now - MICROS_PER_DAY);
  sqlite3_prepare_v2(m_db,
                     "SELECT day, player_id, level, character, score, score_at, kill, kill_at, time, time_at"
                     " FROM day_results WHERE day IN (?1, ?2)",
                     -1, &st, nullptr);
  Bind(st, 1, today);
  Bind(st, 2, yesterday);
  while (sqlite3_step(st) == SQLITE_ROW) {
    DayResult r;
    r.nLevel = sqlite3_column_int64(st, 2);
    r.nCharacter = sqlite3_column_int64(st, 3);
    for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
      r.nValue[static_cast<std::size_t>(t)] = sqlite3_column_int64(st, 4 + 2 * t);
      r.tAt[static_cast<std::size_t>(t)] = sqlite3_column_int64(st, 5 + 2 * t);
    }
    m_days[sqlite3_column_int(st, 0)].Put(sqlite3_column_int64(st, 1), r);
  }
  sqlite3_finalize(st);
}

void SqliteStore::Enqueue(Job job) {
  {
    std::lock_guard lock(m_queueMutex);
    if (!m_bStopping) {
      m_queue.push_back(std::move(job));
      m_queueCv.notify_one();
      return;
    }
  }
  // Shut down: nothing more is stored, and the caller hears so.
  if (job.eKind == Job::Kind::e_NAME) {
    job.nameAck(NameOutcome::e_FAILED);
  } else {
    job.ack(false);
  }
}

void SqliteStore::AddReport(ReportRow row, Ack done) {
  Job job;
  job.eKind = Job::Kind::e_REPORT;
  job.report = std::move(row);
  job.ack = std::move(done);
  Enqueue(std::move(job));
}

void SqliteStore::UpdateRank(RankUpdate update, Ack done) {
  Job job;
  job.eKind = Job::Kind::e_RANK;
  job.rank = std::move(update);
  job.ack = std::move(done);
  Enqueue(std::move(job));
}

void SqliteStore::UpdateName(NameUpdate update, NameAck done) {
  Job job;
  job.eKind = Job::Kind::e_NAME;
  job.name = std::move(update);
  job.nameAck = std::move(done);
  Enqueue(std::move(job));
}

std::size_t SqliteStore::QueueDepth() const {
  std::lock_guard lock(m_queueMutex);
  return m_queue.size();
}

bool SqliteStore::Healthy() const {
  std::lock_guard lock(m_queueMutex);
  return m_bHealthy && !m_bStopping;
}

void SqliteStore::Shutdown() {
  {
    std::lock_guard lock(m_queueMutex);
    if (m_bStopping && !m_writer.joinable()) return;
    m_bStopping = true;
    m_queueCv.notify_all();
  }
  if (m_writer.joinable()) m_writer.join();
  // Everything is committed: fold the log into the file and empty it.
  Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
}

void SqliteStore::WriterLoop() {
  for (;;) {
    std::vector<Job> jobs;
    {
      std::unique_lock lock(m_queueMutex);
      auto ready = [this] { return m_bStopping || !m_queue.empty(); };
      if (m_bWrittenSinceCheckpoint) {
        // A quiet moment after writes: the log is flushed and restarted within a second.
        if (!m_queueCv.wait_for(lock, std::chrono::seconds(1), ready)) {
          lock.unlock();
          CheckpointIfDue();
          continue;
        }
      } else {
        m_queueCv.wait(lock, ready);
      }
      std::size_t n = std::min(m_queue.size(), MAX_GROUP);
      jobs.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        jobs.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
      }
      if (jobs.empty()) break;  // stopping, and nothing left to commit
    }
    std::vector<int> outcomes(jobs.size(), 0);
    Pending pending;
    bool committed = CommitGroup(jobs, outcomes, pending);
    {
      std::lock_guard lock(m_queueMutex);
      m_bHealthy = committed;
    }
    m_bWrittenSinceCheckpoint = m_bWrittenSinceCheckpoint || committed;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (jobs[i].eKind == Job::Kind::e_NAME) {
        jobs[i].nameAck(!committed ? NameOutcome::e_FAILED
                                   : (outcomes[i] == 0 ? NameOutcome::e_ACCEPTED : NameOutcome::e_TAKEN));
      } else {
        jobs[i].ack(committed);
      }
    }
    // After the acknowledgements, so a checkpoint never delays the group it follows.
    CheckpointIfDue();
  }
}

void SqliteStore::CheckpointIfDue() {
  if (!m_bWrittenSinceCheckpoint) return;
  const bool bFull = static_cast<std::int64_t>(m_nWalPages) * m_nPageSize >= WAL_RESTART_BYTES;
  if (!bFull && std::chrono::steady_clock::now() - m_tLastCheckpoint < std::chrono::seconds(1)) return;
  // Only this connection writes and nobody else reads the file, so a RESTART
  // checkpoint completes at once: the next commit starts the log from its beginning,
  // and journal_size_limit cuts a file that grew past the limit.
  if (Checkpoint(SQLITE_CHECKPOINT_RESTART)) {
    m_bWrittenSinceCheckpoint = false;
    m_nWalPages = 0;
  }
  m_tLastCheckpoint = std::chrono::steady_clock::now();
}

bool SqliteStore::Checkpoint(int nMode) {
  int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, nMode, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    spdlog::warn("sqlite checkpoint failed: {}", sqlite3_errmsg(m_db));
    return false;
  }
  return true;
}

std::int64_t SqliteStore::ResolvePlayer(const std::string& strKey, std::int64_t tAt, Pending& pending) {
  if (auto it = m_playerIds.find(strKey); it != m_playerIds.end()) return it->second;
  if (auto it = pending.newPlayers.find(strKey); it != pending.newPlayers.end()) return it->second;
  sqlite3_reset(m_insertPlayer);
  Bind(m_insertPlayer, 1, strKey);
  Bind(m_insertPlayer, 2, tAt);
  if (sqlite3_step(m_insertPlayer) != SQLITE_DONE) throw std::runtime_error(SqliteError(m_db, "insert player"));
  std::int64_t id = sqlite3_last_insert_rowid(m_db);
  pending.newPlayers.emplace(strKey, id);
  return id;
}

const SqliteStore::PlayerInfo* SqliteStore::FindInfo(std::int64_t nPlayer, const Pending* pending) const {
  if (pending) {
    if (auto it = pending->names.find(nPlayer); it != pending->names.end()) return &it->second;
  }
  auto it = m_players.find(nPlayer);
  return it == m_players.end() ? nullptr : &it->second;
}

bool SqliteStore::CommitGroup(std::vector<Job>& jobs, std::vector<int>& outcomes, Pending& pending) {
  auto step = [this](sqlite3_stmt* st, const char* what) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(SqliteError(m_db, what));
  };
  try {
    Exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      Job& job = jobs[i];
      if (job.eKind == Job::Kind::e_REPORT) {
        const ReportRow& r = job.report;
        std::int64_t player = ResolvePlayer(r.strPlayer, r.tAt, pending);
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
        std::int64_t player = ResolvePlayer(u.strPlayer, u.result.tAt[0], pending);
        auto key = std::make_pair(u.nDay, player);
        const DayResult* stored = nullptr;
        if (auto it = pending.results.find(key); it != pending.results.end()) {
          stored = &it->second;
        } else if (auto day = m_days.find(u.nDay); day != m_days.end()) {
          stored = day->second.Find(player);
        }
        DayResult merged = MergeDayResult(stored, u.result);
        pending.results[key] = merged;
        sqlite3_reset(m_upsertResult);
        Bind(m_upsertResult, 1, u.nDay);
        Bind(m_upsertResult, 2, player);
        Bind(m_upsertResult, 3, merged.nLevel);
        Bind(m_upsertResult, 4, merged.nCharacter);
        for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
          Bind(m_upsertResult, 5 + 2 * t, merged.nValue[static_cast<std::size_t>(t)]);
          Bind(m_upsertResult, 6 + 2 * t, merged.tAt[static_cast<std::size_t>(t)]);
        }
        step(m_upsertResult, "store day result");
      } else {
        const NameUpdate& u = job.name;
        std::int64_t owner = 0;
        if (auto it = pending.nameOwners.find(u.name.strKey); it != pending.nameOwners.end()) {
          owner = it->second;
        } else if (auto it2 = m_nameOwners.find(u.name.strKey); it2 != m_nameOwners.end()) {
          owner = it2->second;
        }
        if (owner != 0) {
          // Taken by someone else: refused before the player is created, so a player
          // first seen with a taken name leaves no row.
          std::int64_t known = 0;
          if (auto it = m_playerIds.find(u.strPlayer); it != m_playerIds.end()) known = it->second;
          if (auto it = pending.newPlayers.find(u.strPlayer); it != pending.newPlayers.end()) known = it->second;
          if (owner != known) {
            outcomes[i] = 1;
            continue;
          }
        }
        std::int64_t player = ResolvePlayer(u.strPlayer, u.tAt, pending);
        const PlayerInfo* old = FindInfo(player, &pending);
        if (old && !old->strNameKey.empty() && old->strNameKey != u.name.strKey) {
          pending.nameOwners[old->strNameKey] = 0;
        }
        pending.nameOwners[u.name.strKey] = player;
        pending.names[player] = PlayerInfo{u.name.strName, u.name.strKey};
        sqlite3_reset(m_updateName);
        Bind(m_updateName, 1, u.name.strName);
        Bind(m_updateName, 2, u.name.strKey);
        Bind(m_updateName, 3, player);
        step(m_updateName, "store name");
        sqlite3_reset(m_insertReport);
        Bind(m_insertReport, 1, player);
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
  for (auto& [key, id] : pending.newPlayers) m_playerIds.emplace(key, id);
  for (auto& [key, owner] : pending.nameOwners) {
    if (owner == 0) {
      m_nameOwners.erase(key);
    } else {
      m_nameOwners[key] = owner;
    }
  }
  for (auto& [id, info] : pending.names) m_players[id] = std::move(info);
  for (auto& [key, result] : pending.results) m_days[key.first].Put(key.second, result);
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
    for (std::int64_t id : day->second.Board(nType).Top(nLines)) {
      const DayResult& r = *day->second.Find(id);
      const PlayerInfo* info = FindInfo(id, nullptr);
      lines.push_back(RankLine{++rank, info ? info->strName : std::string(), r.nLevel, r.nCharacter, r.nValue[0],
                               r.nValue[1], r.nValue[2]});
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
    std::int64_t player = 0;
    if (auto it = m_playerIds.find(query.strPlayer); it != m_playerIds.end()) player = it->second;
    if (const PlayerInfo* info = player ? FindInfo(player, nullptr) : nullptr) own.strName = info->strName;
    auto day = m_days.find(query.nDay);
    if (day != m_days.end() && player) {
      if (const DayResult* r = day->second.Find(player)) {
        const auto t = static_cast<std::size_t>(query.nType);
        own.nRank = day->second.Board(query.nType).RankOf(player, r->nValue[t], r->tAt[t]);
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
