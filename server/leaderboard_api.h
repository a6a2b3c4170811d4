#pragma once
// The leaderboards as JSON for the web page: the top of today's or yesterday's list
// of one ranking type. Players appear by rank, ranking name, level and character
// only; nothing that identifies a device is ever part of it. Each board is read from
// the store at most once per refresh period however many pages ask, so a busy page
// costs the store nothing more.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw::server {

class Clock;
class Store;

enum class BoardDay { e_TODAY = 0, e_YESTERDAY = 1 };

struct BoardJson {
  std::string strBody;  // application/json
  std::string strETag;  // quoted strong validator of the body
};

// A quoted strong validator (ETag) of some bytes.
std::string ETagOf(std::string_view bytes);

// The calendar day before a yyyymmdd day (20270101 -> 20261231).
int DayBefore(int nDay);

class LeaderboardApi {
 public:
  using Done = std::function<void(std::shared_ptr<const BoardJson>)>;  // nullptr: the store failed
  static constexpr std::size_t TOP = 50;

  LeaderboardApi(Store& store, const Clock& clock, std::chrono::milliseconds refresh = std::chrono::seconds(1));
  // nType 0 score, 1 kills, 2 time. done may run on a store thread.
  void Read(BoardDay eDay, int nType, Done done);

 private:
  struct Entry {
    int nDay = 0;
    std::chrono::steady_clock::time_point tRead;
    std::shared_ptr<const BoardJson> json;
    bool bReading = false;
    std::vector<Done> waiting;
  };
  void Finish(std::pair<int, int> key, int nDay, std::shared_ptr<const BoardJson> json);

  Store& m_store;
  const Clock& m_clock;
  std::chrono::milliseconds m_refresh;
  std::mutex m_mutex;
  std::map<std::pair<int, int>, Entry> m_entries;  // by (day kind, type)
};

// Builds the JSON of one board from a readRankList payload (own line first, which
// is dropped). Exposed for tests.
std::string BoardJsonText(BoardDay eDay, int nDay, int nType, const std::string& strPayload);

}  // namespace gw::server
