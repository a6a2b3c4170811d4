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
#include "server/query.h"
#include "server/redis_board_score.h"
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
    // 3: a row version, so that Redis keeps the newest copy of a line whatever order
    // the instances' copies arrive in.
    "ALTER TABLE day_results ADD COLUMN version BIGINT NOT NULL DEFAULT 0",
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

// What Redis holds, so that a read needs nothing else:
//   gw:player          hash  player key -> player id
//   gw:names           hash  player id -> ranking name
//   gw:lines:DAY       hash  player id -> "VERSION|TIME0|TIME1|TIME2|level!character!score!kills!time"
//   gw:rank:DAY:TYPE   sorted set of members "TIME:ID", scored by value and time (BoardScore, best first)
//   gw:gen:DAY:TYPE    the board's version: changes whenever a write reaches its cached top
//   gw:gen:names       changes with every rename
//   gw:filled:players, gw:refilled:DAY  set once the refill from PostgreSQL of that part has finished
// Earlier servers kept a day under gw:line:DAY and gw:board:DAY:TYPE, scored by the
// value alone (and before that with a member hash, gw:member:DAY:TYPE); such a day is
// built again under the keys above when a server starts.
//
// The results of one day as PostgreSQL stored them, one script call for many. A line
// is replaced only by one of a higher row version, so copies applied out of order by
// several instances converge; since a row's values only grow with its version, the
// board entries follow the line: each type's member (its zero-padded time, so equal
// values put the earlier result first, and the player) is read off the line it
// replaces. The caller builds the lines and the members; the script only slices the
// old line at fixed offsets (the times are 17 digits each after the version), so it
// builds no strings but the old members. An entry that did not move is left alone.
// A board's version changes once per call when a write reached its top: a new or
// moved entry there, or a new shown line of an entry there. A better value only moves
// an entry up, so the entry's own place alone says so; that is asked of the entry at
// the top's last place, near the list's head and so in cache, where the rank of an
// arbitrary entry walks the whole list.
//   KEYS: line hash, board x3, version x3
//   ARGV: depth, fresh version, then per result: id, row version, stored line, score x3, member x3
const char* const RESULT_SCRIPT = R"lua(
local depth, fresh = tonumber(ARGV[1]), ARGV[2]
-- The entry at the top's last place, asked once per board: until a write of this call
-- reaches a top, that top, and so its last place, stays as it was.
local cuts = {}
local function inTop(t, board, score, m)
  local cut = cuts[t]
  if not cut then
    cut = redis.call('ZRANGE', board, depth - 1, depth - 1, 'WITHSCORES')
    cuts[t] = cut
  end
  if #cut == 0 then return true end  -- fewer entries than the top holds
  local cutScore = tonumber(cut[2])
  if score ~= cutScore then return score < cutScore end
  return redis.call('ZRANK', board, m) < depth
end
-- The shown part of a stored line (after the three times) and its value of type t.
local function value(shown, t)
  local at = 1
  for _ = 1, t + 1 do at = string.find(shown, '!', at, true) + 1 end
  local stop = string.find(shown, '!', at, true)
  return string.sub(shown, at, stop and stop - 1)
end
local reached = {false, false, false}
local stored = 0
for i = 3, #ARGV, 9 do
  local id, line = ARGV[i], ARGV[i + 2]
  local cur = redis.call('HGET', KEYS[1], id)
  local bar
  if cur then bar = string.find(cur, '|', 1, true) end
  if not cur or tonumber(string.sub(cur, 1, bar - 1)) < tonumber(ARGV[i + 1]) then
    stored = stored + 1
    redis.call('HSET', KEYS[1], id, line)
    local newShown = string.sub(line, string.find(line, '|', 1, true) + 55)
    local oldShown = cur and string.sub(cur, bar + 55)
    local shown = oldShown ~= newShown
    for t = 1, 3 do
      local board, score, m = KEYS[1 + t], tonumber(ARGV[i + 2 + t]), ARGV[i + 5 + t]
      local moved = true
      if cur then
        local at = bar + 1 + 18 * (t - 1)
        local om = string.sub(cur, at, at + 16) .. ':' .. id
        if om ~= m then
          redis.call('ZREM', board, om)
        else
          -- A better value in the same clock tick keeps its time, and so its member.
          moved = value(oldShown, t) ~= value(newShown, t)
        end
      end
      if moved then redis.call('ZADD', board, ARGV[i + 2 + t], m) end
      if not reached[t] and (moved or shown) and inTop(t, board, score, m) then reached[t] = true end
    end
  end
end
for t = 1, 3 do
  if reached[t] and redis.call('INCR', KEYS[4 + t]) == 1 then redis.call('SET', KEYS[4 + t], fresh) end
end
return stored
)lua";

// One read: the player's rank (0-based, -1 when absent), the versions of the board and
// of the names, the player's name and stored line, and the top's names and lines (two
// arrays) unless the caller's copy of the top is of those versions already. The
// player's time for the board is sliced off the line at its fixed offset.
//   KEYS: players, board, board version, names version, line hash, names
//   ARGV: player key, depth, cached board version, cached names version, type (1-based)
const char* const READ_SCRIPT = R"lua(
local id = redis.call('HGET', KEYS[1], ARGV[1])
local rank, name, line = -1, '', ''
if id then
  name = redis.call('HGET', KEYS[6], id) or ''
  line = redis.call('HGET', KEYS[5], id) or ''
  local bar = string.find(line, '|', 1, true)
  if bar then
    local at = bar + 1 + 18 * (tonumber(ARGV[5]) - 1)
    rank = redis.call('ZRANK', KEYS[2], string.sub(line, at, at + 16) .. ':' .. id) or -1
  end
end
local gen = redis.call('MGET', KEYS[3], KEYS[4])
local boardGen, namesGen = gen[1] or '', gen[2] or ''
if boardGen == ARGV[3] and namesGen == ARGV[4] then return {rank, boardGen, namesGen, name, line} end
local members = redis.call('ZRANGE', KEYS[2], 0, tonumber(ARGV[2]) - 1)
if #members == 0 then return {rank, boardGen, namesGen, name, line, {}, {}} end
local ids = {}
for i, m in ipairs(members) do ids[i] = string.sub(m, 19) end
return {rank, boardGen, namesGen, name, line, redis.call('HMGET', KEYS[6], unpack(ids)),
        redis.call('HMGET', KEYS[5], unpack(ids))}
)lua";

const char* const PLAYERS_KEY = "gw:player";
const char* const NAMES_KEY = "gw:names";
const char* const NAMES_GENERATION_KEY = "gw:gen:names";
const char* const PLAYERS_FILLED_KEY = "gw:filled:players";

std::string DayKey(const char* prefix, int day) { return std::string(prefix) + std::to_string(day); }
std::string TypeKey(const char* prefix, int day, int type) { return DayKey(prefix, day) + ":" + std::to_string(type); }
std::string LinesKey(int day) { return DayKey("gw:lines:", day); }
std::string BoardKey(int day, int type) { return TypeKey("gw:rank:", day, type); }
std::string GenerationKey(int day, int type) { return TypeKey("gw:gen:", day, type); }
// A result's time as board members start with it: zero-padded, so members sort by it.
std::string PaddedTime(std::int64_t at) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%017lld", static_cast<long long>(at));
  return buf;
}

// A version a board starts from in Redis: random, so a board Redis lost and rebuilt
// never repeats a version an instance still has a top cached for.
std::string FreshGeneration() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  return std::to_string(random() >> 14);
}

// The keys of a day expire three days after its last result: set once per group and
// day, not by every result.
void AppendExpiries(std::vector<std::vector<std::string>>& commands, int day) {
  const std::string ttl = std::to_string(PgRedisStore::BOARD_TTL_SECONDS);
  commands.push_back({"EXPIRE", LinesKey(day), ttl});
  for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
    for (const std::string& key : {BoardKey(day, t), GenerationKey(day, t)}) {
      commands.push_back({"EXPIRE", key, ttl});
    }
  }
}

// A day result as it stands after a commit, to be put into Redis.
struct StoredResult {
  int nDay = 0;
  std::int64_t nPlayer = 0;
  std::int64_t nVersion = 0;
  std::int64_t nLevel = 0;
  std::int64_t nCharacter = 0;
  std::int64_t nValue[RANK_TYPE_COUNT] = {};
  std::int64_t tAt[RANK_TYPE_COUNT] = {};
};

// Script calls that put results into Redis, one per day and up to RESULTS_PER_CALL of
// its results: few enough that a call holds Redis for a millisecond or so.
constexpr std::size_t RESULTS_PER_CALL = 128;
void AppendResults(std::vector<std::vector<std::string>>& commands, const std::string& sha,
                   const std::vector<StoredResult>& results) {
  std::map<int, std::vector<const StoredResult*>> byDay;
  for (const StoredResult& r : results) byDay[r.nDay].push_back(&r);
  for (const auto& [day, rows] : byDay) {
    for (std::size_t first = 0; first < rows.size(); first += RESULTS_PER_CALL) {
      const std::size_t n = std::min(RESULTS_PER_CALL, rows.size() - first);
      std::vector<std::string>& c = commands.emplace_back();
      c.reserve(3 + 1 + 2 * RANK_TYPE_COUNT + 2 + 9 * n);
      c = {"EVALSHA", sha, "7", LinesKey(day)};
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) c.push_back(BoardKey(day, t));
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) c.push_back(GenerationKey(day, t));
      c.push_back(std::to_string(PgRedisStore::CACHED_TOP));
      c.push_back(FreshGeneration());
      for (std::size_t k = first; k < first + n; ++k) {
        const StoredResult& r = *rows[k];
        const std::string id = std::to_string(r.nPlayer);
        c.push_back(id);
        c.push_back(std::to_string(r.nVersion));
        // The stored line: version, each type's padded time, then the line as
        // FormatRankLines writes it after the rank and the name.
        std::string line = c.back();
        for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
          line += '|';
          line += PaddedTime(r.tAt[t]);
        }
        line += '|';
        bool bFirst = true;
        for (std::int64_t v : {r.nLevel, r.nCharacter, r.nValue[0], r.nValue[1], r.nValue[2]}) {
          if (!bFirst) line += '!';
          bFirst = false;
          line += std::to_string(v);
        }
        c.push_back(std::move(line));
        for (int t = 0; t < RANK_TYPE_COUNT; ++t) c.push_back(BoardScoreText(BoardScore(day, r.nValue[t], r.tAt[t])));
        for (int t = 0; t < RANK_TYPE_COUNT; ++t) c.push_back(PaddedTime(r.tAt[t]) + ":" + id);
      }
    }
  }
}

std::string_view Text(const redisReply* r) {
  return r->type == REDIS_REPLY_STRING ? std::string_view(r->str, r->len) : std::string_view();
}
// A stored line without its row version and times.
std::string_view LineTail(std::string_view stored) {
  auto bar = stored.rfind('|');
  return bar == std::string_view::npos ? std::string_view() : stored.substr(bar + 1);
}
void AppendLine(std::string& out, std::int64_t nRank, std::string_view name, std::string_view tail) {
  out += std::to_string(nRank);
  out += '!';
  out += name;
  out += '!';
  out += tail;
  out += '\n';
}

std::int64_t Int(const PGresult* r, int row, int col) { return std::stoll(PQgetvalue(r, row, col)); }

// A stored result row of the day: player, version, level, character, then each type's
// value and time, starting at column `first`.
StoredResult StoredResultOf(const PGresult* r, int row, int nDay, int first) {
  StoredResult m;
  m.nDay = nDay;
  m.nPlayer = Int(r, row, first);
  m.nVersion = Int(r, row, first + 1);
  m.nLevel = Int(r, row, first + 2);
  m.nCharacter = Int(r, row, first + 3);
  for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
    m.nValue[t] = Int(r, row, first + 4 + 2 * t);
    m.tAt[t] = Int(r, row, first + 5 + 2 * t);
  }
  return m;
}

// Array parameters: numbers as they are, text quoted, so no value can end an element.
std::string IntArray(const std::vector<std::int64_t>& values) {
  std::string out = "{";
  for (std::int64_t v : values) {
    out += std::to_string(v);
    out += ',';
  }
  if (out.size() > 1) out.pop_back();
  return out + "}";
}
std::string TextArray(const std::vector<std::string>& values) {
  std::string out = "{";
  for (const std::string& v : values) {
    out += '"';
    for (char c : v) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += "\",";
  }
  if (out.size() > 1) out.pop_back();
  return out + "}";
}

// Ends a transaction that failed, if the connection still stands.
void RollBack(PgConnection& pg) {
  if (!pg.InTransaction()) return;
  try {
    pg.Exec("ROLLBACK");
  } catch (const std::exception&) {
  }
}

// Creates the players not stored yet (key -> time of their first write), in key
// order, and finds the ids of all of them.
// Finds the ids of the players of fresh already stored, and takes them out of fresh.
void FindPlayers(PgConnection& pg, std::map<std::string, std::int64_t>& fresh,
                 std::unordered_map<std::string, std::int64_t>& ids) {
  if (fresh.empty()) return;
  std::vector<std::string> keys;
  for (const auto& [key, tAt] : fresh) keys.push_back(key);
  PgResult found = pg.Run("players_find", {TextArray(keys)});
  for (int r = 0; r < PQntuples(found.get()); ++r) {
    const std::string key = PQgetvalue(found.get(), r, 0);
    ids.emplace(key, Int(found.get(), r, 1));
    fresh.erase(key);
  }
}

void CreatePlayers(PgConnection& pg, const std::map<std::string, std::int64_t>& fresh,
                   std::unordered_map<std::string, std::int64_t>& ids) {
  if (fresh.empty()) return;
  std::vector<std::string> keys;
  std::vector<std::int64_t> times;
  for (const auto& [key, tAt] : fresh) {
    keys.push_back(key);
    times.push_back(tAt);
  }
  const std::string keyArray = TextArray(keys);
  pg.Run("players_insert", {keyArray, IntArray(times)});
  // A separate statement: it sees the rows other transactions inserted meanwhile as well.
  PgResult found = pg.Run("players_find", {keyArray});
  std::size_t n = 0;
  for (int r = 0; r < PQntuples(found.get()); ++r, ++n) ids.emplace(PQgetvalue(found.get(), r, 0), Int(found.get(), r, 1));
  if (n != fresh.size()) throw std::runtime_error("player rows neither inserted nor found");
}

void PrepareStatements(PgConnection& pg) {
  pg.Prepare("player",
             "WITH ins AS (INSERT INTO players(player_key, created_at) VALUES($1, $2)"
             " ON CONFLICT (player_key) DO NOTHING RETURNING player_id)"
             " SELECT player_id FROM ins UNION ALL SELECT player_id FROM players WHERE player_key = $1 LIMIT 1");
  pg.Prepare("report",
             "INSERT INTO reports(player_id, kind, type, value, detail, at) VALUES($1, $2, $3, $4, NULLIF($5, ''), $6)");
  pg.Prepare("name", "UPDATE players SET name = $2, name_key = $3 WHERE player_id = $1");
  pg.Prepare("players_insert",
             "INSERT INTO players(player_key, created_at)"
             " SELECT k, t FROM unnest($1::text[], $2::bigint[]) AS u(k, t) ORDER BY k"
             " ON CONFLICT (player_key) DO NOTHING");
  pg.Prepare("name_owners", "SELECT player_key, name_key FROM players WHERE name_key = ANY($1::text[])");
  pg.Prepare("names_update",
             "UPDATE players p SET name = u.n, name_key = u.k"
             " FROM unnest($1::bigint[], $2::text[], $3::text[]) AS u(id, n, k) WHERE p.player_id = u.id");
  pg.Prepare("players_find", "SELECT player_key, player_id FROM players WHERE player_key = ANY($1::text[])");
  pg.Prepare("reports",
             "INSERT INTO reports(player_id, kind, type, value, detail, at)"
             " SELECT p, k, t, v, NULLIF(d, ''), a"
             " FROM unnest($1::bigint[], $2::int[], $3::bigint[], $4::bigint[], $5::text[], $6::bigint[])"
             " WITH ORDINALITY AS u(p, k, t, v, d, a, i) ORDER BY i");
  // One row per player and day: a statement may not change a row twice.
  pg.Prepare("results",
             "INSERT INTO day_results AS d(day, player_id, level, char_index, score, score_at, kills, kills_at,"
             " survival, survival_at)"
             " SELECT * FROM unnest($1::int[], $2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[],"
             " $6::bigint[], $7::bigint[], $8::bigint[], $9::bigint[], $10::bigint[])"
             " ON CONFLICT (day, player_id) DO UPDATE SET level = EXCLUDED.level, char_index = EXCLUDED.char_index,"
             " version = d.version + 1,"
             " score = GREATEST(d.score, EXCLUDED.score),"
             " score_at = CASE WHEN EXCLUDED.score > d.score THEN EXCLUDED.score_at ELSE d.score_at END,"
             " kills = GREATEST(d.kills, EXCLUDED.kills),"
             " kills_at = CASE WHEN EXCLUDED.kills > d.kills THEN EXCLUDED.kills_at ELSE d.kills_at END,"
             " survival = GREATEST(d.survival, EXCLUDED.survival),"
             " survival_at = CASE WHEN EXCLUDED.survival > d.survival THEN EXCLUDED.survival_at ELSE d.survival_at END"
             " RETURNING day, player_id, version, level, char_index, score, score_at, kills, kills_at, survival,"
             " survival_at");
  pg.Prepare("day_rows",
             "SELECT player_id, version, level, char_index, score, score_at, kills, kills_at, survival, survival_at"
             " FROM day_results WHERE day = $1 AND player_id > $2 ORDER BY player_id LIMIT 20000");
  pg.Prepare("player_rows",
             "SELECT player_id, player_key, name FROM players WHERE player_id > $1 ORDER BY player_id LIMIT 20000");
}

}  // namespace

PgRedisStore::PgRedisStore(const StoreOptions& options, const Clock& clock) : m_options(options), m_clock(clock) {
  if (m_options.strRedis.empty()) throw std::runtime_error("--db postgresql://... needs --redis redis://HOST:PORT");
  int n = std::max(1, m_options.nConnections);
  {
    auto first = Connect();
    Migrate(*first->pg);
    PrepareStatements(*first->pg);
    LoadScripts(*first->redis);
    std::int64_t now = m_clock.NowMicros();
    RefillPlayers(*first);
    RefillDay(*first, LocalDay(now));
    RefillDay(*first, LocalDay(now - MICROS_PER_DAY));
    m_writers.push_back(std::move(first));
  }
  for (int i = 1; i < n; ++i) {
    m_writers.push_back(Connect());
    PrepareStatements(*m_writers.back()->pg);
  }
  for (auto& w : m_writers) {
    w->thread = std::thread([this, p = w.get()] { WriterLoop(*p); });
    w->publisher = std::thread([this, p = w.get()] { PublishLoop(*p); });
  }
  std::vector<boost::asio::io_context*> iocs = m_options.requestThreads;
  if (iocs.empty()) {
    m_ownIoc = std::make_unique<boost::asio::io_context>();
    m_ownWork.emplace(m_ownIoc->get_executor());
    m_ownThread = std::thread([this] { m_ownIoc->run(); });
    iocs.push_back(m_ownIoc.get());
  }
  // At least one read pipeline on each request thread.
  const std::size_t pipelines = std::max(READ_PIPELINES, iocs.size());
  for (std::size_t i = 0; i < pipelines; ++i) {
    m_readPipelines.push_back(std::make_unique<RedisPipeline>(*iocs[i % iocs.size()], m_options.strRedis));
    m_pipelineThreads.push_back(iocs[i % iocs.size()]);
  }
}

PgRedisStore::~PgRedisStore() {
  Shutdown();
  if (m_ownIoc) {
    m_ownWork.reset();
    m_ownIoc->stop();
    if (m_ownThread.joinable()) m_ownThread.join();
  }
  m_readPipelines.clear();  // their sockets go before the io_context they live on
}

std::unique_ptr<PgRedisStore::Worker> PgRedisStore::Connect() {
  auto w = std::make_unique<Worker>();
  w->pg = std::make_unique<PgConnection>(m_options.strDb);
  w->redis = std::make_unique<RedisConnection>(m_options.strRedis);
  return w;
}

void PgRedisStore::LoadScripts(RedisConnection& redis) {
  m_strResultScript = redis.LoadScript(RESULT_SCRIPT);
  m_strReadScript = redis.LoadScript(READ_SCRIPT);
}

std::vector<RedisReply> PgRedisStore::Eval(RedisConnection& redis,
                                           const std::vector<std::vector<std::string>>& commands) {
  try {
    return redis.Pipeline(commands);
  } catch (const std::runtime_error& e) {
    // Redis restarted or its scripts were flushed. Loading gives the same SHA1s, and
    // every command here may run twice: the scripts keep the better copy.
    if (std::string_view(e.what()).find("NOSCRIPT") == std::string_view::npos) throw;
    redis.LoadScript(RESULT_SCRIPT);
    redis.LoadScript(READ_SCRIPT);
    return redis.Pipeline(commands);
  }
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

void PgRedisStore::RefillPlayers(Worker& w) {
  if (w.redis->Command({"EXISTS", PLAYERS_FILLED_KEY})->integer != 0) return;
  std::size_t count = 0;
  for (std::string after = "0";;) {
    PgResult rows = w.pg->Run("player_rows", {after});
    const int n = PQntuples(rows.get());
    if (n == 0) break;
    std::vector<std::vector<std::string>> batch;
    std::vector<std::string> ids = {"HSET", PLAYERS_KEY};
    for (int i = 0; i < n; ++i) {
      ids.push_back(PQgetvalue(rows.get(), i, 1));
      ids.push_back(PQgetvalue(rows.get(), i, 0));
      // A rename another instance made meanwhile is newer than this copy.
      if (!PQgetisnull(rows.get(), i, 2)) {
        batch.push_back({"HSETNX", NAMES_KEY, PQgetvalue(rows.get(), i, 0), PQgetvalue(rows.get(), i, 2)});
      }
    }
    batch.push_back(std::move(ids));
    w.redis->Pipeline(batch);
    count += static_cast<std::size_t>(n);
    after = PQgetvalue(rows.get(), n - 1, 0);
  }
  if (count > 0) {
    spdlog::info("copied {} players into Redis", count);
    w.redis->Pipeline({{"SET", NAMES_GENERATION_KEY, FreshGeneration(), "NX"}, {"INCR", NAMES_GENERATION_KEY}});
  }
  w.redis->Command({"SET", PLAYERS_FILLED_KEY, "1"});
}

void PgRedisStore::RefillDay(Worker& w, int nDay) {
  const std::string filled = DayKey("gw:refilled:", nDay);
  if (w.redis->Command({"EXISTS", filled})->integer != 0) return;
  // The day as earlier servers kept it, if they did: this one reads none of it, so it
  // goes, and the day is made again from PostgreSQL. Unlinked, not deleted: Redis frees
  // boards of a million entries in the background instead of stopping for seconds.
  std::vector<std::string> drop = {"UNLINK", DayKey("gw:line:", nDay), DayKey("gw:filled:", nDay)};
  for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
    drop.push_back(TypeKey("gw:board:", nDay, t));
    drop.push_back(TypeKey("gw:member:", nDay, t));
  }
  w.redis->Command(drop);
  std::size_t count = 0;
  for (std::string after = "0";;) {
    PgResult rows = w.pg->Run("day_rows", {std::to_string(nDay), after});
    const int n = PQntuples(rows.get());
    if (n == 0) break;
    std::vector<StoredResult> results;
    for (int i = 0; i < n; ++i) results.push_back(StoredResultOf(rows.get(), i, nDay, 0));
    std::vector<std::vector<std::string>> batch;
    AppendResults(batch, m_strResultScript, results);
    AppendExpiries(batch, nDay);
    Eval(*w.redis, batch);
    count += static_cast<std::size_t>(n);
    after = PQgetvalue(rows.get(), n - 1, 0);
  }
  if (count > 0) spdlog::info("copied the {} results of {} into Redis", count, nDay);
  w.redis->Command({"SET", filled, "1", "EX", std::to_string(BOARD_TTL_SECONDS)});
}

void PgRedisStore::Fail(Job& job) {
  switch (job.eKind) {
    case Job::Kind::e_NAME: job.nameAck(NameOutcome::e_FAILED); break;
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
  {
    std::lock_guard lock(m_writes.mutex);
    m_bStopping = true;
    m_writes.cv.notify_all();
  }
  for (auto& w : m_writers) {
    if (w->thread.joinable()) w->thread.join();
    if (w->publisher.joinable()) w->publisher.join();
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
    Committed group;
    if (!jobs.empty()) group = CommitGroup(w, std::move(jobs));
    std::unique_lock lock(w.mutex);
    if (group.jobs.empty()) {  // stopping, and nothing left to commit
      w.bDone = true;
      w.cv.notify_all();
      return;
    }
    w.cv.wait(lock, [&w] { return w.committed.size() < MAX_COMMITTED_AHEAD; });
    w.committed.push_back(std::move(group));
    w.cv.notify_all();
  }
}

void PgRedisStore::PublishLoop(Worker& w) {
  for (;;) {
    Committed group;
    {
      std::unique_lock lock(w.mutex);
      w.cv.wait(lock, [&w] { return w.bDone || !w.committed.empty(); });
      if (w.committed.empty()) return;  // the thread stopped and everything went out
      group = std::move(w.committed.front());
      w.committed.pop_front();
      w.cv.notify_all();
    }
    PublishGroup(w, group);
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
  // A group is a few statements whatever its size: the players it creates, its
  // reports, and its results merged per player and day. Concurrent groups take their
  // row locks in one order, so they wait for each other instead of deadlocking: first
  // the players they create, by key; then the rows of each player in player order.
  // Names have transactions of their own (WriteName): a name moving between players
  // would cross that order. The players already stored are found first, outside the
  // transaction (their ids never change), so only players not stored yet are inserted.
  std::map<std::string, std::int64_t> fresh;  // players not known yet, by key: the time of their first write
  auto note = [&](const std::string& key, std::int64_t tAt) {
    if (CachedPlayer(key) != 0) return;
    auto [it, added] = fresh.emplace(key, tAt);
    if (!added) it->second = std::min(it->second, tAt);
  };
  for (const Job& job : jobs) {
    if (job.eKind == Job::Kind::e_REPORT) note(job.report.strPlayer, job.report.tAt);
    if (job.eKind == Job::Kind::e_RANK) note(job.rank.strPlayer, job.rank.result.tAt[0]);
  }
  FindPlayers(pg, fresh, out.pending);
  bool bReports = false, bResults = false;
  for (const Job& job : jobs) {
    bReports = bReports || job.eKind == Job::Kind::e_REPORT;
    bResults = bResults || job.eKind == Job::Kind::e_RANK;
  }
  // A group that writes with one statement needs no transaction block: two round trips fewer.
  const bool bBlock = !fresh.empty() || (bReports && bResults);
  if (bBlock) pg.Exec("BEGIN");
  CreatePlayers(pg, fresh, out.pending);
  auto idOf = [this, &out](const std::string& key) {
    if (std::int64_t id = CachedPlayer(key)) return id;
    return out.pending.at(key);
  };
  // In player order; stable, so the writes of one player keep the order they came in.
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].eKind == Job::Kind::e_REPORT) order.emplace_back(idOf(jobs[i].report.strPlayer), i);
    if (jobs[i].eKind == Job::Kind::e_RANK) order.emplace_back(idOf(jobs[i].rank.strPlayer), i);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::int64_t> players, kinds, types, values, times;
  std::vector<std::string> details;
  std::vector<StoredResult> merged;  // by player, then day
  for (const auto& [player, i] : order) {
    const Job& job = jobs[i];
    if (job.eKind == Job::Kind::e_REPORT) {
      const ReportRow& r = job.report;
      players.push_back(player);
      kinds.push_back(static_cast<int>(r.eKind));
      types.push_back(r.nType);
      values.push_back(r.nValue);
      details.push_back(r.strDetail);
      times.push_back(r.tAt);
      continue;
    }
    const RankUpdate& u = job.rank;
    // The writes of one player are next to each other in this order.
    auto at = merged.end();
    for (auto it = merged.rbegin(); it != merged.rend() && it->nPlayer == player; ++it) {
      if (it->nDay == u.nDay) at = std::prev(it.base());
    }
    if (at == merged.end()) {
      StoredResult m;
      m.nDay = u.nDay;
      m.nPlayer = player;
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) m.nValue[t] = -1;
      merged.push_back(m);
      at = merged.end() - 1;
    }
    // As the statement would store them one after the other: the latest level and
    // character, per type the best value with the time it was first reached.
    at->nLevel = u.result.nLevel;
    at->nCharacter = u.result.nCharacter;
    for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
      if (u.result.nValue[t] > at->nValue[t]) {
        at->nValue[t] = u.result.nValue[t];
        at->tAt[t] = u.result.tAt[t];
      }
    }
  }
  if (!players.empty()) {
    pg.Run("reports", {IntArray(players), IntArray(kinds), IntArray(types), IntArray(values), TextArray(details),
                       IntArray(times)});
  }
  if (!merged.empty()) {
    std::vector<std::int64_t> column[10];
    for (const StoredResult& m : merged) {
      column[0].push_back(m.nDay);
      column[1].push_back(m.nPlayer);
      column[2].push_back(m.nLevel);
      column[3].push_back(m.nCharacter);
      for (int t = 0; t < RANK_TYPE_COUNT; ++t) {
        column[4 + 2 * t].push_back(m.nValue[t]);
        column[5 + 2 * t].push_back(m.tAt[t]);
      }
    }
    std::vector<std::string> params;
    for (const auto& c : column) params.push_back(IntArray(c));
    PgResult stored = pg.Run("results", params);
    std::set<int> days;
    std::vector<StoredResult> results;
    for (int r = 0; r < PQntuples(stored.get()); ++r) {
      results.push_back(StoredResultOf(stored.get(), r, static_cast<int>(Int(stored.get(), r, 0)), 1));
      days.insert(results.back().nDay);
    }
    AppendResults(out.redisWrites, m_strResultScript, results);
    for (int day : days) AppendExpiries(out.redisWrites, day);
  }
  if (bBlock) pg.Exec("COMMIT");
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
  out.names.emplace_back(player, u.name.strName);
  return 0;
}

bool PgRedisStore::WriteNames(PgConnection& pg, std::vector<Job>& jobs, const std::vector<std::size_t>& names,
                              GroupResult& out) {
  // Only names that cannot affect each other: each player and each name once.
  std::set<std::string> players;
  std::map<std::string, std::size_t> byKey;  // name key -> job
  for (std::size_t i : names) {
    if (!players.insert(jobs[i].name.strPlayer).second) return false;
    if (!byKey.emplace(jobs[i].name.name.strKey, i).second) return false;
  }
  try {
    if (!pg.Reset()) return false;
    pg.Exec("BEGIN");
    std::vector<std::string> keys;
    for (const auto& [key, i] : byKey) keys.push_back(key);
    PgResult owners = pg.Run("name_owners", {TextArray(keys)});
    std::vector<int> outcome(jobs.size(), 0);
    for (int r = 0; r < PQntuples(owners.get()); ++r) {
      const std::string owner = PQgetvalue(owners.get(), r, 0);
      const std::size_t i = byKey.at(PQgetvalue(owners.get(), r, 1));
      if (owner == jobs[i].name.strPlayer) continue;  // one's own name in a new spelling
      // A name moving away from a player of this batch depends on the order: one at a time.
      if (players.count(owner) != 0) throw std::runtime_error("names of this batch depend on each other");
      outcome[i] = 1;  // taken; its player, if new, is not stored
    }
    std::map<std::string, std::int64_t> fresh;  // accepted players not known yet, by key
    for (std::size_t i : names) {
      if (outcome[i] == 0 && CachedPlayer(jobs[i].name.strPlayer) == 0) fresh.emplace(jobs[i].name.strPlayer, jobs[i].name.tAt);
    }
    std::unordered_map<std::string, std::int64_t> created;
    CreatePlayers(pg, fresh, created);
    std::vector<std::int64_t> ids, kinds, zeros, times;
    std::vector<std::string> texts, nameKeys;
    std::vector<std::pair<std::int64_t, std::string>> accepted;
    for (std::size_t i : names) {
      if (outcome[i] != 0) continue;
      const NameUpdate& u = jobs[i].name;
      std::int64_t id = CachedPlayer(u.strPlayer);
      if (id == 0) id = created.at(u.strPlayer);
      ids.push_back(id);
      kinds.push_back(static_cast<int>(ReportKind::e_NAME));
      zeros.push_back(0);
      times.push_back(u.tAt);
      texts.push_back(u.name.strName);
      nameKeys.push_back(u.name.strKey);
      accepted.emplace_back(id, u.name.strName);
    }
    if (!ids.empty()) {
      pg.Run("names_update", {IntArray(ids), TextArray(texts), TextArray(nameKeys)});
      pg.Run("reports", {IntArray(ids), IntArray(kinds), IntArray(zeros), IntArray(zeros), TextArray(texts),
                         IntArray(times)});
    }
    pg.Exec("COMMIT");
    for (std::size_t i : names) out.outcomes[i] = outcome[i];
    out.pending.insert(created.begin(), created.end());
    out.names.insert(out.names.end(), accepted.begin(), accepted.end());
    return true;
  } catch (const std::exception& e) {
    // A name another instance registered meanwhile, a lock order crossed: nothing was
    // stored, and the names go one at a time.
    RollBack(pg);
    spdlog::debug("postgresql: {} names one at a time: {}", names.size(), e.what());
    return false;
  }
}

bool PgRedisStore::Transact(PgConnection& pg, std::size_t nWrites, const std::function<void()>& attempt) {
  thread_local std::minstd_rand jitter(static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
  for (int n = 1;; ++n) {
    try {
      attempt();
      return true;
    } catch (const std::exception& e) {
      RollBack(pg);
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

PgRedisStore::Committed PgRedisStore::CommitGroup(Worker& w, std::vector<Job> jobs) {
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
  std::vector<std::size_t> names;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].eKind == Job::Kind::e_NAME) names.push_back(i);
  }
  if (names.size() < 2 || !WriteNames(pg, jobs, names, result)) {
    for (std::size_t i : names) {
      int outcome = 0;
      nameFailed[i] = !Transact(pg, 1, [&] { outcome = WriteName(pg, jobs[i].name, result); });
      result.outcomes[i] = outcome;
    }
  }
  Committed group;
  group.jobs = std::move(jobs);
  group.result = std::move(result);
  group.bCommitted = committed;
  group.nameFailed = std::move(nameFailed);
  return group;
}

void PgRedisStore::PublishGroup(Worker& w, Committed& group) {
  std::vector<Job>& jobs = group.jobs;
  GroupResult& result = group.result;
  const bool committed = group.bCommitted;
  const std::vector<bool>& nameFailed = group.nameFailed;
  const auto& outcomes = result.outcomes;
  bool namesStored = true;
  for (std::size_t i = 0; i < jobs.size(); ++i) namesStored = namesStored && !nameFailed[i];
  // What a read needs of this group goes to Redis before anything is acknowledged, so
  // every instance shows it from then on.
  std::vector<std::vector<std::string>> writes;
  if (!result.pending.empty()) {
    std::vector<std::string> ids = {"HSET", PLAYERS_KEY};
    for (const auto& [key, id] : result.pending) {
      ids.push_back(key);
      ids.push_back(std::to_string(id));
    }
    writes.push_back(std::move(ids));
  }
  if (!result.names.empty()) {
    std::vector<std::string> names = {"HSET", NAMES_KEY};
    for (const auto& [id, name] : result.names) {
      names.push_back(std::to_string(id));
      names.push_back(name);
    }
    writes.push_back(std::move(names));
    // Every cached top of every instance shows names; a new version retires them.
    writes.push_back({"SET", NAMES_GENERATION_KEY, FreshGeneration(), "NX"});
    writes.push_back({"INCR", NAMES_GENERATION_KEY});
  }
  for (auto& c : result.redisWrites) writes.push_back(std::move(c));
  bool redisFailed = false;
  if (!writes.empty()) {
    try {
      Eval(*w.redis, writes);
    } catch (const std::exception& e) {
      // The writes are safe in PostgreSQL; the game sends a refused one again, and
      // the next start refills what Redis lost.
      spdlog::error("redis: {} updates failed: {}", writes.size(), e.what());
      redisFailed = true;
    }
  }
  if (!redisFailed) {
    // Only players Redis knows are remembered: the others are looked up (and written
    // to Redis) again with their next write.
    std::lock_guard lock(m_cacheMutex);
    for (auto& [key, id] : result.pending) m_playerIds.emplace(key, id);
  }
  {
    std::lock_guard state(m_stateMutex);
    m_bHealthy = committed && namesStored;
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    if (job.eKind == Job::Kind::e_NAME) {
      const bool accepted = outcomes[i] == 0;
      job.nameAck(nameFailed[i] || (accepted && redisFailed)
                      ? NameOutcome::e_FAILED
                      : (accepted ? NameOutcome::e_ACCEPTED : NameOutcome::e_TAKEN));
    } else if (!committed) {
      Fail(job);
    } else {
      job.ack(job.eKind != Job::Kind::e_RANK || !redisFailed);
    }
  }
}

void PgRedisStore::ReadRankList(RankQuery query, RankAck done) {
  if (m_bStopping) {
    done(std::nullopt);
    return;
  }
  auto read = std::make_shared<Read>();
  read->query = std::move(query);
  read->done = std::move(done);
  SendRead(std::move(read));
}

RedisPipeline& PgRedisStore::NextPipeline() {
  // A request thread reads through its own pipeline: the reply comes back on that
  // thread, which then answers at once, with no hand-over between threads.
  for (std::size_t i = 0; i < m_readPipelines.size(); ++i) {
    if (m_pipelineThreads[i]->get_executor().running_in_this_thread()) return *m_readPipelines[i];
  }
  return *m_readPipelines[m_nNextPipeline++ % m_readPipelines.size()];
}

void PgRedisStore::SendRead(std::shared_ptr<Read> read) {
  const RankQuery& q = read->query;
  const std::size_t depth = q.nLimit - 1;
  read->cached = nullptr;
  if (depth > 0 && depth <= CACHED_TOP) {
    std::lock_guard lock(m_topMutex);
    if (auto it = m_top.find({q.nDay, q.nType, depth}); it != m_top.end()) read->cached = it->second;
  }
  if (depth > 0 && !read->cached) return ReadByScript(std::move(read));
  if (read->strId.empty()) {
    if (std::int64_t id = CachedPlayer(q.strPlayer)) read->strId = std::to_string(id);
  }
  if (!read->strId.empty()) return ReadLine(std::move(read));
  NextPipeline().Call({"HGET", PLAYERS_KEY, q.strPlayer}, [this, read](RedisReply reply, const std::string& strError) {
    if (!reply) return RetryRead(read, strError);
    // A player Redis does not know: the script answers it with the top.
    if (reply->type != REDIS_REPLY_STRING) return ReadByScript(read);
    read->strId.assign(reply->str, reply->len);
    if (auto id = ParseInteger(read->strId, 1, INT64_MAX)) {
      std::lock_guard lock(m_cacheMutex);
      if (m_playerIds.size() < MAX_CACHED_PLAYERS) m_playerIds.emplace(read->query.strPlayer, *id);
    }
    ReadLine(read);
  });
}

void PgRedisStore::ReadLine(std::shared_ptr<Read> read) {
  const RankQuery& q = read->query;
  NextPipeline().CallAll(
      {{"HGET", LinesKey(q.nDay), read->strId}, {"HGET", NAMES_KEY, read->strId}},
      [this, read](std::vector<RedisReply> replies, const std::string& strError) {
        if (replies.empty()) return RetryRead(read, strError);
        for (const RedisReply& r : replies) {
          if (r->type == REDIS_REPLY_ERROR) return RetryRead(read, "Redis: " + std::string(r->str, r->len));
        }
        ReadRank(read, std::string(Text(replies[1].get())), std::string(Text(replies[0].get())));
      });
}

void PgRedisStore::ReadRank(std::shared_ptr<Read> read, std::string strName, std::string strLine) {
  const RankQuery& q = read->query;
  std::vector<std::vector<std::string>> commands;
  // The player's entry on the board: its time for this type at its fixed offset.
  const std::size_t bar = strLine.find('|');
  const std::size_t at = bar + 1 + 18 * static_cast<std::size_t>(q.nType);
  const bool bRanked = bar != std::string::npos && at + 17 <= strLine.size();
  if (bRanked) commands.push_back({"ZRANK", BoardKey(q.nDay, q.nType), strLine.substr(at, 17) + ":" + read->strId});
  if (read->cached) commands.push_back({"MGET", GenerationKey(q.nDay, q.nType), NAMES_GENERATION_KEY});
  auto finish = [this, read, bRanked, name = std::move(strName), line = std::move(strLine)](
                    std::vector<RedisReply> replies, const std::string& strError) {
    std::size_t next = 0;
    std::int64_t rank = 0;
    if (bRanked) {
      if (replies.empty()) return RetryRead(read, strError);
      const redisReply* r = replies[next++].get();
      // Not on the board under that entry: the line was replaced meanwhile.
      if (r->type != REDIS_REPLY_INTEGER) return ReadByScript(read);
      rank = r->integer + 1;
    }
    if (read->cached) {
      if (replies.empty()) return RetryRead(read, strError);
      const redisReply* gen = replies[next].get();
      if (gen->type != REDIS_REPLY_ARRAY || gen->elements != 2 ||
          Text(gen->element[0]) != read->cached->strBoardGeneration ||
          Text(gen->element[1]) != read->cached->strNamesGeneration) {
        return ReadByScript(read);  // the top changed: it comes with the script's reply
      }
    }
    const std::string_view tail = LineTail(line);
    std::string payload;
    AppendLine(payload, tail.empty() ? 0 : rank, name, tail.empty() ? "0!0!0!0!0" : tail);
    if (read->cached) payload += read->cached->strText;
    read->done(std::move(payload));
  };
  if (commands.empty()) return finish({}, {});
  NextPipeline().CallAll(commands, std::move(finish));
}

void PgRedisStore::RetryRead(std::shared_ptr<Read> read, const std::string& strWhy) {
  if (read->nAttempt++ == 0) {
    // A read changes nothing, so it is simply sent again: on a fresh link after a
    // lost one, after loading the scripts when Redis forgot them.
    if (strWhy.find("NOSCRIPT") != std::string::npos) {
      try {
        RedisConnection redis(m_options.strRedis);
        redis.LoadScript(READ_SCRIPT);
      } catch (const std::exception& e) {
        spdlog::error("redis: cannot load the scripts again: {}", e.what());
      }
    }
    return SendRead(std::move(read));
  }
  spdlog::error("board read failed: {}", strWhy);
  read->done(std::nullopt);
}

void PgRedisStore::ReadByScript(std::shared_ptr<Read> read) {
  const RankQuery& q = read->query;
  const std::size_t depth = q.nLimit - 1;
  // "-" matches no version the script reads, so the top comes back.
  const std::vector<std::string> command = {
      "EVALSHA", m_strReadScript, "6", PLAYERS_KEY, BoardKey(q.nDay, q.nType), GenerationKey(q.nDay, q.nType),
      NAMES_GENERATION_KEY, LinesKey(q.nDay), NAMES_KEY, q.strPlayer, std::to_string(depth),
      read->cached ? read->cached->strBoardGeneration : "-", read->cached ? read->cached->strNamesGeneration : "-",
      std::to_string(q.nType + 1)};
  NextPipeline().Call(command, [this, read](RedisReply reply, const std::string& strError) {
    if (!reply) return RetryRead(read, strError);
    std::optional<std::string> payload;
    try {
      payload = FinishRead(*reply, *read);
    } catch (const std::exception& e) {
      return RetryRead(read, e.what());
    }
    read->done(std::move(payload));
  });
}

std::string PgRedisStore::FinishRead(const redisReply& reply, const Read& read) {
  const RankQuery& q = read.query;
  const std::size_t depth = q.nLimit - 1;
  const redisReply* board = &reply;
  if (board->type != REDIS_REPLY_ARRAY || (board->elements != 5 && board->elements != 7)) {
    throw std::runtime_error("unexpected board reply");
  }
  const std::string_view name = Text(board->element[3]);
  const std::string_view line = LineTail(Text(board->element[4]));
  // No result today: rank 0 and zeros, with the name.
  const std::int64_t rank = line.empty() || board->element[0]->integer < 0 ? 0 : board->element[0]->integer + 1;
  std::string payload;
  AppendLine(payload, rank, name, line.empty() ? "0!0!0!0!0" : line);
  if (depth == 0) return payload;
  if (board->elements == 5) {
    // Our copy was current when the script ran.
    if (!read.cached) throw std::runtime_error("no top for a board whose copy was current");
    payload += read.cached->strText;
    return payload;
  }
  const redisReply* names = board->element[5];
  const redisReply* lines = board->element[6];
  if (names->type != REDIS_REPLY_ARRAY || lines->type != REDIS_REPLY_ARRAY || names->elements != lines->elements) {
    throw std::runtime_error("unexpected top reply");
  }
  auto top = std::make_shared<TopText>();
  top->strBoardGeneration = Text(board->element[1]);
  top->strNamesGeneration = Text(board->element[2]);
  std::int64_t n = 0;
  for (std::size_t m = 0; m < lines->elements; ++m) {
    const std::string_view tail = LineTail(Text(lines->element[m]));
    if (tail.empty()) continue;  // a board entry whose line is not there yet
    AppendLine(top->strText, ++n, Text(names->element[m]), tail);
  }
  payload += top->strText;
  if (depth <= CACHED_TOP) {
    std::lock_guard lock(m_topMutex);
    m_top[{q.nDay, q.nType, depth}] = std::move(top);
  }
  return payload;
}

}  // namespace gw::server
