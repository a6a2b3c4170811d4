#include "server/pg_redis_store.h"

#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <tuple>
#include <stdexcept>

#include "server/clock.h"
#include "server/pg_connection.h"
#include "server/redis_connection.h"

namespace gw::server {

namespace {

const char* const MIGRATIONS[] = {
    R"sql(
      CREATE TABLE players(
        player_id BIGSERIAL PRIMARY KEY,
        player_key TEXT NOT NULL UNIQUE,
        name TEXT,
        name_key TEXT UNIQUE,
        created_at BIGINT NOT NULL);
      CREATE TABLE reports(
        report_id BIGSERIAL PRIMARY KEY,
        player_id BIGINT NOT NULL REFERENCES players(player_id),
        kind INTEGER NOT NULL,
        type BIGINT NOT NULL,
        value BIGINT NOT NULL,
        detail TEXT,
        at BIGINT NOT NULL);
      CREATE TABLE day_results(
        day INTEGER NOT NULL,
        player_id BIGINT NOT NULL REFERENCES players(player_id),
        level BIGINT NOT NULL,
        char_index BIGINT NOT NULL,
        score BIGINT NOT NULL, score_at BIGINT NOT NULL,
        kills BIGINT NOT NULL, kills_at BIGINT NOT NULL,
        survival BIGINT NOT NULL, survival_at BIGINT NOT NULL,
        PRIMARY KEY(day, player_id));
    )sql",
    // 2: name keys follow Unicode; computed again in code (RekeyNames).
    "SELECT 1",
};

// Computes every name key again, inside the migration's transaction.
void RekeyNames(PgConnection& pg) {
  pg.Prepare("rekey_select", "SELECT player_id, name FROM players WHERE name IS NOT NULL ORDER BY player_id");
  pg.Prepare("rekey_clear", "UPDATE players SET name_key = NULL");
  pg.Prepare("rekey", "UPDATE players SET name_key = $2 WHERE player_id = $1");
  PgResult named = pg.Run("rekey_select", {});
  pg.Run("rekey_clear", {});
  std::set<std::string> taken;
  int shared = 0;
  for (int r = 0; r < PQntuples(named.get()); ++r) {
    auto key = NameKey(PQgetvalue(named.get(), r, 1));
    // Names that only now count as one: the first registered keeps it.
    if (!key || !taken.insert(*key).second) {
      ++shared;
      continue;
    }
    pg.Run("rekey", {PQgetvalue(named.get(), r, 0), *key});
  }
  if (shared > 0) spdlog::warn("{} ranking names look like an earlier one and own no name key now", shared);
}

// Board entry: score = -value so ascending order is best first; the member starts
// with the zero-padded time so equal values put the earlier result first. A
// player's current member is kept in a hash; an entry is replaced only by a better
// one, so replies applied out of order by several instances still converge. Two
// results of one player in the same clock tick share a member, so the score decides.
const char* const PUT_SCRIPT = R"lua(
local cur = redis.call('HGET', KEYS[2], ARGV[1])
local n = tonumber(ARGV[2])
if cur then
  local s = tonumber(redis.call('ZSCORE', KEYS[1], cur))
  if s and (s < n or (s == n and cur <= ARGV[3])) then return 0 end
  redis.call('ZREM', KEYS[1], cur)
end
redis.call('ZADD', KEYS[1], n, ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
redis.call('INCR', KEYS[3])
redis.call('EXPIRE', KEYS[1], ARGV[4])
redis.call('EXPIRE', KEYS[2], ARGV[4])
redis.call('EXPIRE', KEYS[3], ARGV[4])
return 1
)lua";

// Own rank (0-based, -1 when absent), the board's generation (changes of the board
// and of any name), and the members from the top unless the caller's copy of the
// top is of that generation already.
const char* const READ_SCRIPT = R"lua(
local m = redis.call('HGET', KEYS[2], ARGV[1])
local rank = -1
if m then rank = redis.call('ZRANK', KEYS[1], m) or -1 end
local gen = (redis.call('GET', KEYS[3]) or '0') .. ':' .. (redis.call('GET', KEYS[4]) or '0')
if gen == ARGV[3] then return {rank, gen} end
return {rank, gen, redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[2]) - 1)}
)lua";

const char* const NAMES_GENERATION_KEY = "gw:gen:names";

std::string BoardKey(int day, int type) { return "gw:board:" + std::to_string(day) + ":" + std::to_string(type); }
std::string MemberKey(int day, int type) { return "gw:member:" + std::to_string(day) + ":" + std::to_string(type); }
std::string GenerationKey(int day, int type) { return "gw:gen:" + std::to_string(day) + ":" + std::to_string(type); }
std::string Member(std::int64_t at, std::int64_t player) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%017lld:%lld", static_cast<long long>(at), static_cast<long long>(player));
  return buf;
}
std::vector<std::string> PutCommand(int day, int type, std::int64_t player, std::int64_t value, std::int64_t at) {
  return {"EVAL", PUT_SCRIPT, "3", BoardKey(day, type), MemberKey(day, type), GenerationKey(day, type),
          std::to_string(player),
          std::to_string(-value), Member(at, player), std::to_string(PgRedisStore::BOARD_TTL_SECONDS)};
}

std::int64_t Int(const PGresult* r, int row, int col) { return std::stoll(PQgetvalue(r, row, col)); }

void PrepareStatements(PgConnection& pg) {
  pg.Prepare("player",
             "WITH ins AS (INSERT INTO players(player_key, created_at) VALUES($1, $2)"
             " ON CONFLICT (player_key) DO NOTHING RETURNING player_id)"
             " SELECT player_id FROM ins UNION ALL SELECT player_id FROM players WHERE player_key = $1 LIMIT 1");
  pg.Prepare("own_lines",
             "SELECT q.i, p.player_id, COALESCE(p.name, ''), d.level, d.char_index, d.score, d.kills, d.survival"
             " FROM unnest($1::text[], $2::int[]) WITH ORDINALITY AS q(key, day, i)"
             " JOIN players p ON p.player_key = q.key"
             " LEFT JOIN day_results d ON d.player_id = p.player_id AND d.day = q.day");
  pg.Prepare("report",
             "INSERT INTO reports(player_id, kind, type, value, detail, at) VALUES($1, $2, $3, $4, NULLIF($5, ''), $6)");
  pg.Prepare("name", "UPDATE players SET name = $2, name_key = $3 WHERE player_id = $1");
  pg.Prepare("result",
             "INSERT INTO day_results AS d(day, player_id, level, char_index, score, score_at, kills, kills_at,"
             " survival, survival_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
             " ON CONFLICT (day, player_id) DO UPDATE SET level = EXCLUDED.level, char_index = EXCLUDED.char_index,"
             " score = GREATEST(d.score, EXCLUDED.score),"
             " score_at = CASE WHEN EXCLUDED.score > d.score THEN EXCLUDED.score_at ELSE d.score_at END,"
             " kills = GREATEST(d.kills, EXCLUDED.kills),"
             " kills_at = CASE WHEN EXCLUDED.kills > d.kills THEN EXCLUDED.kills_at ELSE d.kills_at END,"
             " survival = GREATEST(d.survival, EXCLUDED.survival),"
             " survival_at = CASE WHEN EXCLUDED.survival > d.survival THEN EXCLUDED.survival_at ELSE d.survival_at END"
             " RETURNING score, score_at, kills, kills_at, survival, survival_at");
  pg.Prepare("lines",
             "SELECT d.player_id, COALESCE(p.name, ''), d.level, d.char_index, d.score, d.kills, d.survival"
             " FROM day_results d JOIN players p USING (player_id) WHERE d.day = $1 AND d.player_id = ANY($2::bigint[])");
  pg.Prepare("day_rows",
             "SELECT player_id, score, score_at, kills, kills_at, survival, survival_at FROM day_results"
             " WHERE day = $1");
}

}  // namespace

PgRedisStore::PgRedisStore(const StoreOptions& options, const Clock& clock) : m_options(options), m_clock(clock) {
  if (m_options.strRedis.empty()) throw std::runtime_error("--db postgresql://... needs --redis redis://HOST:PORT");
  int n = std::max(1, m_options.nConnections);
  {
    auto first = Connect();
    Migrate(*first->pg);
    PrepareStatements(*first->pg);
    // Redis may have lost the boards (restart without persistence): refill them from PostgreSQL.
    std::int64_t now = m_clock.NowMicros();
    SyncBoard(*first, LocalDay(now));
    SyncBoard(*first, LocalDay(now - MICROS_PER_DAY));
    m_writers.push_back(std::move(first));
  }
  for (int i = 1; i < n; ++i) {
    m_writers.push_back(Connect());
    PrepareStatements(*m_writers.back()->pg);
  }
  // Reads wait on two round trips each, so they get more connections than writes.
  for (int i = 0; i < 2 * n; ++i) {
    m_readers.push_back(Connect());
    PrepareStatements(*m_readers.back()->pg);
  }
  for (auto& w : m_writers) w->thread = std::thread([this, p = w.get()] { WriterLoop(*p); });
  for (auto& r : m_readers) r->thread = std::thread([this, p = r.get()] { ReaderLoop(*p); });
}

PgRedisStore::~PgRedisStore() { Shutdown(); }

std::unique_ptr<PgRedisStore::Worker> PgRedisStore::Connect() {
  auto w = std::make_unique<Worker>();
  w->pg = std::make_unique<PgConnection>(m_options.strDb);
  w->redis = std::make_unique<RedisConnection>(m_options.strRedis);
  return w;
}

void PgRedisStore::Migrate(PgConnection& pg) {
  pg.Exec("BEGIN");
  try {
    // Instances starting together take turns here.
    pg.Exec("SELECT pg_advisory_xact_lock(7315002)");
    pg.Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    pg.Prepare("schema_version", "SELECT COALESCE(max(version), 0) FROM schema_version");
    PgResult r = pg.Run("schema_version", {});
    int version = static_cast<int>(Int(r.get(), 0, 0));
    constexpr int known = static_cast<int>(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]));
    if (version > known) {
      throw std::runtime_error("database schema version " + std::to_string(version) +
                               " is newer than this server knows (" + std::to_string(known) + ")");
    }
    for (int v = version; v < known; ++v) {
      pg.Exec(MIGRATIONS[v]);
      if (v + 1 == 2) RekeyNames(pg);
      pg.Exec(("INSERT INTO schema_version(version) VALUES(" + std::to_string(v + 1) + ")").c_str());
    }
    pg.Exec("COMMIT");
  } catch (...) {
    pg.Exec("ROLLBACK");
    throw;
  }
}

void PgRedisStore::SyncBoard(Worker& w, int nDay) {
  RedisReply exists = w.redis->Command({"EXISTS", BoardKey(nDay, 0)});
  if (exists->integer != 0) return;
  PgResult rows = w.pg->Run("day_rows", {std::to_string(nDay)});
  int count = PQntuples(rows.get());
  if (count == 0) return;
  spdlog::info("refilling the Redis boards of {} with {} results", nDay, count);
  std::vector<std::vector<std::string>> batch;
  for (int i = 0; i < count; ++i) {
    std::int64_t player = Int(rows.get(), i, 0);
    for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
      batch.push_back(PutCommand(nDay, t, player, Int(rows.get(), i, 1 + 2 * t), Int(rows.get(), i, 2 + 2 * t)));
    }
    if (batch.size() >= 3000 || i + 1 == count) {
      w.redis->Pipeline(batch);
      batch.clear();
    }
  }
}

void PgRedisStore::Fail(Job& job) {
  switch (job.eKind) {
    case Job::Kind::e_NAME: job.nameAck(NameOutcome::e_FAILED); break;
    case Job::Kind::e_READ: job.rankAck(std::nullopt); break;
    default: job.ack(false); break;
  }
}

void PgRedisStore::Enqueue(Queue& q, Job job) {
  {
    std::lock_guard lock(q.mutex);
    if (!m_bStopping) {
      q.jobs.push_back(std::move(job));
      q.cv.notify_one();
      return;
    }
  }
  Fail(job);
}

void PgRedisStore::AddReport(ReportRow row, Ack done) {
  Job job;
  job.eKind = Job::Kind::e_REPORT;
  job.report = std::move(row);
  job.ack = std::move(done);
  Enqueue(m_writes, std::move(job));
}

void PgRedisStore::UpdateRank(RankUpdate update, Ack done) {
  Job job;
  job.eKind = Job::Kind::e_RANK;
  job.rank = std::move(update);
  job.ack = std::move(done);
  Enqueue(m_writes, std::move(job));
}

void PgRedisStore::UpdateName(NameUpdate update, NameAck done) {
  Job job;
  job.eKind = Job::Kind::e_NAME;
  job.name = std::move(update);
  job.nameAck = std::move(done);
  Enqueue(m_writes, std::move(job));
}

void PgRedisStore::ReadRankList(RankQuery query, RankAck done) {
  Job job;
  job.eKind = Job::Kind::e_READ;
  job.query = std::move(query);
  job.rankAck = std::move(done);
  Enqueue(m_reads, std::move(job));
}

std::size_t PgRedisStore::QueueDepth() const {
  auto& writes = const_cast<Queue&>(m_writes);
  std::lock_guard lock(writes.mutex);
  return writes.jobs.size();
}

bool PgRedisStore::Healthy() const {
  std::lock_guard lock(m_stateMutex);
  return m_bHealthy && !m_bStopping;
}

void PgRedisStore::Shutdown() {
  for (Queue* q : {&m_writes, &m_reads}) {
    std::lock_guard lock(q->mutex);
    m_bStopping = true;
    q->cv.notify_all();
  }
  for (auto& w : m_writers) {
    if (w->thread.joinable()) w->thread.join();
  }
  for (auto& r : m_readers) {
    if (r->thread.joinable()) r->thread.join();
  }
}

void PgRedisStore::WriterLoop(Worker& w) {
  for (;;) {
    std::vector<Job> jobs;
    {
      std::unique_lock lock(m_writes.mutex);
      m_writes.cv.wait(lock, [this] { return m_bStopping || !m_writes.jobs.empty(); });
      std::size_t n = std::min(m_writes.jobs.size(), MAX_GROUP);
      for (std::size_t i = 0; i < n; ++i) {
        jobs.push_back(std::move(m_writes.jobs.front()));
        m_writes.jobs.pop_front();
      }
    }
    if (jobs.empty()) return;  // stopping, and nothing left to commit
    CommitGroup(w, jobs);
  }
}

void PgRedisStore::ReaderLoop(Worker& w) {
  for (;;) {
    std::vector<Job> jobs;
    {
      std::unique_lock lock(m_reads.mutex);
      m_reads.cv.wait(lock, [this] { return m_bStopping || !m_reads.jobs.empty(); });
      if (m_reads.jobs.empty()) return;
      while (!m_reads.jobs.empty() && jobs.size() < MAX_READS) {
        jobs.push_back(std::move(m_reads.jobs.front()));
        m_reads.jobs.pop_front();
      }
    }
    ReadBatch(w, jobs);
  }
}

std::int64_t PgRedisStore::CachedPlayer(const std::string& strKey) const {
  std::lock_guard lock(m_cacheMutex);
  auto it = m_playerIds.find(strKey);
  return it == m_playerIds.end() ? 0 : it->second;
}

std::int64_t PgRedisStore::ResolvePlayer(PgConnection& pg, const std::string& strKey, std::int64_t tAt,
                                         std::unordered_map<std::string, std::int64_t>& pending) {
  if (std::int64_t id = CachedPlayer(strKey)) return id;
  if (auto it = pending.find(strKey); it != pending.end()) return it->second;
  // A row another transaction is inserting right now is seen on the second try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PgResult r = pg.Run("player", {strKey, std::to_string(tAt)});
    if (PQntuples(r.get()) == 1) {
      std::int64_t id = Int(r.get(), 0, 0);
      pending.emplace(strKey, id);
      return id;
    }
  }
  throw std::runtime_error("player row neither inserted nor found");
}

void PgRedisStore::WriteGroup(PgConnection& pg, std::vector<Job>& jobs, GroupResult& out) {
  if (!pg.Reset()) throw std::runtime_error("PostgreSQL connection lost");
  pg.Exec("BEGIN");
  // Concurrent groups take their row locks in one order, so they wait for each other
  // instead of deadlocking: first the players they create, by key; then every write
  // by player, kind and day. Names have transactions of their own (WriteName): a name
  // moving between players would cross that order.
  std::vector<std::pair<const std::string*, std::int64_t>> keys;  // player key, time of its write
  for (const Job& job : jobs) {
    if (job.eKind == Job::Kind::e_REPORT) keys.emplace_back(&job.report.strPlayer, job.report.tAt);
    if (job.eKind == Job::Kind::e_RANK) keys.emplace_back(&job.rank.strPlayer, job.rank.result.tAt[0]);
  }
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
  for (const auto& [key, tAt] : keys) ResolvePlayer(pg, *key, tAt, out.pending);
  auto knownId = [this, &out](const std::string& key) {
    if (std::int64_t id = CachedPlayer(key)) return id;
    return out.pending.at(key);
  };
  struct Step {
    std::int64_t nPlayer;
    int nKind;
    int nDay;
    std::size_t i;
  };
  std::vector<Step> steps;
  steps.reserve(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    if (job.eKind == Job::Kind::e_RANK) steps.push_back({knownId(job.rank.strPlayer), 0, job.rank.nDay, i});
    if (job.eKind == Job::Kind::e_REPORT) steps.push_back({knownId(job.report.strPlayer), 1, 0, i});
  }
  // Stable: the writes of one player keep the order they came in.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
    return std::tie(a.nPlayer, a.nKind, a.nDay) < std::tie(b.nPlayer, b.nKind, b.nDay);
  });
  for (const Step& step : steps) {
    const std::size_t i = step.i;
    Job& job = jobs[i];
    if (job.eKind == Job::Kind::e_REPORT) {
      const ReportRow& r = job.report;
      std::int64_t player = ResolvePlayer(pg, r.strPlayer, r.tAt, out.pending);
      pg.Run("report", {std::to_string(player), std::to_string(static_cast<int>(r.eKind)), std::to_string(r.nType),
                        std::to_string(r.nValue), r.strDetail, std::to_string(r.tAt)});
    } else if (job.eKind == Job::Kind::e_RANK) {
      const RankUpdate& u = job.rank;
      std::int64_t player = ResolvePlayer(pg, u.strPlayer, u.result.tAt[0], out.pending);
      const DayResult& s = u.result;
      PgResult best = pg.Run("result", {std::to_string(u.nDay), std::to_string(player), std::to_string(s.nLevel),
                                        std::to_string(s.nCharacter), std::to_string(s.nValue[0]),
                                        std::to_string(s.tAt[0]), std::to_string(s.nValue[1]),
                                        std::to_string(s.tAt[1]), std::to_string(s.nValue[2]),
                                        std::to_string(s.tAt[2])});
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
        out.boardUpdates.push_back(
            PutCommand(u.nDay, t, player, Int(best.get(), 0, 2 * t), Int(best.get(), 0, 2 * t + 1)));
        out.boardJobs.push_back(i);
      }
    }
  }
  pg.Exec("COMMIT");
}

int PgRedisStore::WriteName(PgConnection& pg, const NameUpdate& u, GroupResult& out) {
  if (!pg.Reset()) throw std::runtime_error("PostgreSQL connection lost");
  pg.Exec("BEGIN");
  std::unordered_map<std::string, std::int64_t> created;
  std::int64_t player = ResolvePlayer(pg, u.strPlayer, u.tAt, created);
  PgResult r = pg.Run("name", {std::to_string(player), u.name.strName, u.name.strKey}, true);
  if (!r) {
    // The unique index on the name key says another player has it. A player first
    // seen with a taken name leaves no row: the whole transaction goes.
    pg.Exec("ROLLBACK");
    return 1;
  }
  pg.Run("report", {std::to_string(player), std::to_string(static_cast<int>(ReportKind::e_NAME)), "0", "0",
                    u.name.strName, std::to_string(u.tAt)});
  pg.Exec("COMMIT");
  out.pending.insert(created.begin(), created.end());
  return 0;
}

bool PgRedisStore::Transact(PgConnection& pg, std::size_t nWrites, const std::function<void()>& attempt) {
  thread_local std::minstd_rand jitter(static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
  for (int n = 1;; ++n) {
    try {
      attempt();
      return true;
    } catch (const std::exception& e) {
      if (pg.Ok()) {
        try {
          pg.Exec("ROLLBACK");
        } catch (const std::exception&) {
        }
      }
      // Serialization failures and deadlocks the ordering could not rule out are
      // retried: nothing of the attempt was stored, and the game never sends a report twice.
      const auto* pgError = dynamic_cast<const PgError*>(&e);
      if (pgError && pgError->Retryable() && n < MAX_ATTEMPTS) {
        spdlog::warn("postgresql: {} writes retried ({})", nWrites, pgError->State());
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % (5 * static_cast<unsigned>(n))));
        continue;
      }
      spdlog::error("postgresql: {} writes not stored: {}", nWrites, e.what());
      return false;
    }
  }
}

void PgRedisStore::CommitGroup(Worker& w, std::vector<Job>& jobs) {
  PgConnection& pg = *w.pg;
  GroupResult result;
  std::size_t nNames = 0;
  for (const Job& job : jobs) nNames += job.eKind == Job::Kind::e_NAME ? 1 : 0;
  bool committed = true;
  if (nNames < jobs.size()) {
    committed = Transact(pg, jobs.size() - nNames, [&] {
      result = GroupResult{};
      WriteGroup(pg, jobs, result);
    });
    if (!committed) result = GroupResult{};
  }
  result.outcomes.assign(jobs.size(), 0);
  std::vector<bool> nameFailed(jobs.size(), false);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].eKind != Job::Kind::e_NAME) continue;
    int outcome = 0;
    nameFailed[i] = !Transact(pg, 1, [&] { outcome = WriteName(pg, jobs[i].name, result); });
    result.outcomes[i] = outcome;
  }
  auto& pending = result.pending;
  auto& outcomes = result.outcomes;
  auto& boardUpdates = result.boardUpdates;
  auto& boardJobs = result.boardJobs;
  std::vector<bool> boardFailed(jobs.size(), false);
  {
    std::lock_guard lock(m_cacheMutex);
    for (auto& [key, id] : pending) m_playerIds.emplace(key, id);
  }
  bool renamed = false;
  bool namesStored = true;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    renamed = renamed || (jobs[i].eKind == Job::Kind::e_NAME && outcomes[i] == 0 && !nameFailed[i]);
    namesStored = namesStored && !nameFailed[i];
  }
  if (renamed) {
    // Every cached top of every instance shows names; a new generation retires them.
    boardUpdates.push_back({"INCR", NAMES_GENERATION_KEY});
  }
  if (!boardUpdates.empty()) {
    try {
      w.redis->Pipeline(boardUpdates);
    } catch (const std::exception& e) {
      // The results are safe in PostgreSQL; the next start refills a lost board.
      spdlog::error("redis: {} board updates failed: {}", boardUpdates.size(), e.what());
      for (std::size_t i : boardJobs) boardFailed[i] = true;
    }
  }
  {
    std::lock_guard state(m_stateMutex);
    m_bHealthy = committed && namesStored;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    if (job.eKind == Job::Kind::e_NAME) {
      job.nameAck(nameFailed[i] ? NameOutcome::e_FAILED
                                : (outcomes[i] == 0 ? NameOutcome::e_ACCEPTED : NameOutcome::e_TAKEN));
    } else if (!committed) {
      Fail(job);
    } else {
      job.ack(!boardFailed[i]);
    }
  }
}

void PgRedisStore::ReadBatch(Worker& w, std::vector<Job>& jobs) {
  struct Own {
    RankLine line;
    std::int64_t nPlayer = 0;
    bool bResult = false;
  };
  std::vector<Own> own(jobs.size());
  std::vector<std::string> payloads(jobs.size());
  try {
    if (!w.pg->Reset()) throw std::runtime_error("PostgreSQL connection lost");
    // The player keys are hex digits and the days plain numbers, so the array
    // literals need no quoting.
    std::string keys = "{";
    std::string days = "{";
    for (const Job& job : jobs) {
      keys += job.query.strPlayer + ",";
      days += std::to_string(job.query.nDay) + ",";
    }
    keys.back() = '}';
    days.back() = '}';
    PgResult rows = w.pg->Run("own_lines", {keys, days});
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
      auto i = static_cast<std::size_t>(Int(rows.get(), r, 0) - 1);
      if (i >= own.size()) continue;
      own[i].nPlayer = Int(rows.get(), r, 1);
      own[i].line.strName = PQgetvalue(rows.get(), r, 2);
      if (!PQgetisnull(rows.get(), r, 3)) {
        own[i].bResult = true;
        own[i].line.nLevel = Int(rows.get(), r, 3);
        own[i].line.nCharacter = Int(rows.get(), r, 4);
        own[i].line.nScore = Int(rows.get(), r, 5);
        own[i].line.nKill = Int(rows.get(), r, 6);
        own[i].line.nTime = Int(rows.get(), r, 7);
      }
    }
    std::vector<std::vector<std::string>> commands;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const RankQuery& q = jobs[i].query;
      std::string cachedGeneration = "-";
      {
        std::lock_guard lock(m_topMutex);
        if (auto it = m_top.find({q.nDay, q.nType}); it != m_top.end() && it->second.nLines == q.nLimit - 1) {
          cachedGeneration = it->second.strGeneration;
        }
      }
      commands.push_back({"EVAL", READ_SCRIPT, "4", BoardKey(q.nDay, q.nType), MemberKey(q.nDay, q.nType),
                          GenerationKey(q.nDay, q.nType), NAMES_GENERATION_KEY, std::to_string(own[i].nPlayer),
                          std::to_string(q.nLimit - 1), cachedGeneration});
    }
    std::vector<RedisReply> boards = w.redis->Pipeline(commands);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const RankQuery& q = jobs[i].query;
      const redisReply* board = boards[i].get();
      if (board->type != REDIS_REPLY_ARRAY || board->elements < 2) throw std::runtime_error("unexpected board reply");
      RankLine line = own[i].bResult ? own[i].line : RankLine{0, own[i].line.strName, 0, 0, 0, 0, 0};
      if (own[i].bResult && board->element[0]->integer >= 0) line.nRank = board->element[0]->integer + 1;
      std::string generation(board->element[1]->str, board->element[1]->len);
      std::shared_ptr<const std::string> top;
      {
        std::lock_guard lock(m_topMutex);
        // Without a top in the reply our copy was current when the script ran; another
        // reader may have replaced it with a newer one since, which serves as well.
        if (auto it = m_top.find({q.nDay, q.nType}); it != m_top.end() && it->second.nLines == q.nLimit - 1 &&
                                                   (it->second.strGeneration == generation || board->elements == 2)) {
          top = it->second.strText;
        }
      }
      if (!top && board->elements == 3) {
        // The board changed since the shared top was made: fetch its lines again.
        std::vector<std::int64_t> ids;
        const redisReply* members = board->element[2];
        for (std::size_t m = 0; m < members->elements; ++m) {
          std::string member(members->element[m]->str, members->element[m]->len);
          ids.push_back(std::stoll(member.substr(member.find(':') + 1)));
        }
        std::string array = "{";
        for (std::int64_t id : ids) array += std::to_string(id) + ",";
        if (array.size() > 1) array.pop_back();
        array += "}";
        PgResult lines = w.pg->Run("lines", {std::to_string(q.nDay), array});
        std::unordered_map<std::int64_t, RankLine> byPlayer;
        for (int r = 0; r < PQntuples(lines.get()); ++r) {
          byPlayer.emplace(Int(lines.get(), r, 0),
                           RankLine{0, PQgetvalue(lines.get(), r, 1), Int(lines.get(), r, 2), Int(lines.get(), r, 3),
                                    Int(lines.get(), r, 4), Int(lines.get(), r, 5), Int(lines.get(), r, 6)});
        }
        std::vector<RankLine> ordered;
        for (std::int64_t id : ids) {
          auto it = byPlayer.find(id);
          if (it == byPlayer.end()) continue;  // a board entry whose row is not visible yet
          ordered.push_back(it->second);
          ordered.back().nRank = static_cast<std::int64_t>(ordered.size());
        }
        top = std::make_shared<const std::string>(FormatRankLines(ordered));
        std::lock_guard lock(m_topMutex);
        m_top[{q.nDay, q.nType}] = TopText{generation, q.nLimit - 1, top};
      }
      if (!top) throw std::runtime_error("no top for a board whose copy was current");
      payloads[i] = FormatRankLines({line});
      if (q.nLimit > 1) payloads[i] += *top;
    }
  } catch (const std::exception& e) {
    spdlog::error("board read failed: {}", e.what());
    for (Job& job : jobs) job.rankAck(std::nullopt);
    return;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].rankAck(std::move(payloads[i]));
}

}  // namespace gw::server
