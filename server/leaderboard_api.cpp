/*
 * Serves the leaderboards as JSON from a cache with one entry per day kind and ranking type. Read
 * answers from the entry when it holds the wanted day and otherwise queues the callback; it starts
 * a store read only if none is running for that entry. The store's callback builds the body and
 * its ETag outside the lock, then Finish updates the entry and answers the queue. m_mutex guards
 * the entries and is released before callbacks run. The store callback captures this, so the
 * object must outlive its pending reads.
 */
#include "server/leaderboard_api.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "server/clock.h"
#include "server/query.h"
#include "server/store.h"

namespace gw::server {

namespace {

// No device hashes to a key of this shape (player keys are 64 hex digits), so the
// board is read without anyone's own line.
constexpr const char* NOBODY = "0";
// Indexed directly by nType, so callers must pass 0 to 2.
constexpr const char* FIGURES[] = {"score", "kills", "time"};

std::string IsoDate(int nDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", nDay / 10000, nDay / 100 % 100, nDay % 100);
  return text;
}

}  // namespace

std::string ETagOf(std::string_view body) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a: cheap, and only has to change with the body
  // Unsigned, so that bytes above 127 in UTF-8 names are not sign-extended into the high bits of
  // h.
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(h));
  return text;
}

int DayBefore(int nDay) {
  using namespace std::chrono;
  year_month_day ymd{year(nDay / 10000), month(static_cast<unsigned>(nDay / 100 % 100)),
                     day(static_cast<unsigned>(nDay % 100))};
  // Going through sys_days lets the calendar handle month ends and leap years: 20280301 gives
  // 20280229.
  year_month_day before{sys_days(ymd) - days(1)};
  return static_cast<int>(before.year()) * 10000 + static_cast<int>(static_cast<unsigned>(before.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(before.day()));
}

std::string BoardJsonText(BoardDay eDay, int nDay, int nType, const std::string& strPayload) {
  nlohmann::json entries = nlohmann::json::array();
  std::size_t start = 0;
  bool own = true;
  while (start < strPayload.size()) {
    std::size_t end = strPayload.find('\n', start);
    if (end == std::string::npos) break;  // a line is complete only with its "\n"
    std::string_view line(strPayload.data() + start, end - start);
    start = end + 1;
    if (own) {
      own = false;
      continue;
    }
    // rank!name!level!character!score!kills!time; names never hold "!".
    std::vector<std::string_view> f;
    std::size_t from = 0;
    // Pushes the text before each "!"; what follows the last one is added after the loop, so six
    // separators give seven fields.
    for (std::size_t bang; (bang = line.find('!', from)) != std::string_view::npos; from = bang + 1) {
      f.push_back(line.substr(from, bang - from));
    }
    f.push_back(line.substr(from));
    if (f.size() != 7) continue;
    std::int64_t n[7] = {};
    bool ok = true;
    // Index 1, the name, is left out. One field that does not parse drops the whole line; the 0
    // from value_or is then never shown.
    for (std::size_t i : {0u, 2u, 3u, 4u, 5u, 6u}) {
      auto v = ParseInteger(f[i], -1, INT64_MAX);
      ok = ok && v.has_value();
      n[i] = v.value_or(0);
    }
    if (!ok) continue;
    entries.push_back({{"rank", n[0]},
                       {"name", std::string(f[1])},
                       {"level", n[2]},
                       {"character", n[3]},
                       {"score", n[4]},
                       {"kills", n[5]},
                       {"time", n[6]}});
  }
  nlohmann::json out = {{"board", eDay == BoardDay::e_TODAY ? "today" : "yesterday"},
                        {"date", IsoDate(nDay)},
                        {"type", nType},
                        {"list", FIGURES[nType]},
                        {"entries", std::move(entries)}};
  // With replace, invalid UTF-8 in a name becomes U+FFFD; the default handler would throw and lose
  // the whole board.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

LeaderboardApi::LeaderboardApi(Store& store, const Clock& clock, std::chrono::milliseconds refresh)
    : m_store(store), m_clock(clock), m_refresh(refresh) {}

void LeaderboardApi::Read(BoardDay eDay, int nType, Done done) {
  int today = LocalDay(m_clock.NowMicros());
  int nDay = eDay == BoardDay::e_TODAY ? today : DayBefore(today);
  // Keyed by day kind, not date, so the map does not grow with the days. After midnight the nDay
  // comparison below rejects the old copy and the caller waits for a new one.
  auto key = std::make_pair(static_cast<int>(eDay), nType);
  std::shared_ptr<const BoardJson> ready;
  bool fetch = false;
  {
    std::lock_guard lock(m_mutex);
    Entry& e = m_entries[key];
    if (e.json && e.nDay == nDay) {
      // The copy we have answers at once; an old one is refreshed behind it.
      ready = e.json;
      // bReading is set under the lock together with fetch, so of several callers finding an old
      // copy just one goes to the store.
      if (!e.bReading && std::chrono::steady_clock::now() - e.tRead >= m_refresh) fetch = e.bReading = true;
    } else {
      e.waiting.push_back(std::move(done));
      if (!e.bReading) fetch = e.bReading = true;
    }
  }
  // Runs outside the lock, so a callback may call Read again without deadlock. In the queued case
  // ready is null and done has been moved away.
  if (ready) done(std::move(ready));
  if (!fetch) return;
  // The limit counts the own line too: 51 asks for that line and 50 entries.
  RankQuery query{NOBODY, nDay, nType, TOP + 1};
  m_store.ReadRankList(std::move(query), [this, key, nDay, eDay, nType](std::optional<std::string> payload) {
    std::shared_ptr<const BoardJson> json;
    if (payload) {
      auto j = std::make_shared<BoardJson>();
      j->strBody = BoardJsonText(eDay, nDay, nType, *payload);
      j->strETag = ETagOf(j->strBody);
      json = std::move(j);
    }
    Finish(key, nDay, std::move(json));
  });
}

void LeaderboardApi::Finish(std::pair<int, int> key, int nDay, std::shared_ptr<const BoardJson> json) {
  std::vector<Done> waiting;
  {
    std::lock_guard lock(m_mutex);
    Entry& e = m_entries[key];
    e.bReading = false;
    // A failed read keeps the old copy and its tRead, so that copy is still served and the next
    // Read tries again. Callbacks that were queued get nullptr.
    if (json) {
      e.json = json;
      e.nDay = nDay;
      e.tRead = std::chrono::steady_clock::now();
    }
    waiting.swap(e.waiting);
  }
  for (Done& d : waiting) d(json);
}

}  // namespace gw::server
