#pragma once
// What the service keeps: players, their reports, ranking names and the daily
// results behind the boards. Writes are acknowledged only once they are committed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/rank_board.h"
#include "server/ranking_name.h"

namespace boost::asio {
class io_context;
}

namespace gw::server {

class Clock;

// Kinds of report rows; the numbers are stored, so never renumber them.
enum class ReportKind : int {
  e_LOGIN = 0,
  e_MONEY = 1,
  e_STAGE = 2,
  e_CHARACTER_SELECT = 3,
  e_CHARACTER_INSERT = 4,
  e_ATTENDANCE = 5,
  e_ADS = 6,
  e_INTER_ADS = 7,
  e_NAME = 8,
};

// A player is known to the stores only by the hash of its device identifier.
struct ReportRow {
  std::string strPlayer;
  ReportKind eKind = ReportKind::e_LOGIN;
  std::int64_t nType = 0;
  std::int64_t nValue = 0;
  std::string strDetail;
  std::int64_t tAt = 0;
};

struct RankUpdate {
  std::string strPlayer;
  int nDay = 0;
  DayResult result;  // values as sent, each time set to the moment of the report
};

struct NameUpdate {
  std::string strPlayer;
  RankingName name;
  std::int64_t tAt = 0;
};

enum class NameOutcome { e_ACCEPTED, e_TAKEN, e_FAILED };

struct RankQuery {
  std::string strPlayer;
  int nDay = 0;
  int nType = 0;
  std::size_t nLimit = 50;  // lines in all, the player's own line included
};

struct RankLine {
  std::int64_t nRank = 0;
  std::string strName;
  std::int64_t nLevel = 0;
  std::int64_t nCharacter = 0;
  std::int64_t nScore = 0;
  std::int64_t nKill = 0;
  std::int64_t nTime = 0;
};

class Store {
 public:
  using Ack = std::function<void(bool bStored)>;
  using NameAck = std::function<void(NameOutcome)>;
  // The reply payload of readRankList: the player's own line, then the top.
  using RankAck = std::function<void(std::optional<std::string>)>;

  virtual ~Store() = default;
  // The callbacks run on a store thread (or inline); they must not block.
  virtual void AddReport(ReportRow row, Ack done) = 0;
  virtual void UpdateRank(RankUpdate update, Ack done) = 0;
  virtual void UpdateName(NameUpdate update, NameAck done) = 0;
  virtual void ReadRankList(RankQuery query, RankAck done) = 0;
  virtual std::size_t QueueDepth() const = 0;
  virtual bool Healthy() const = 0;
  // Commits everything queued so far, then refuses further writes.
  virtual void Shutdown() = 0;
};

struct StoreOptions {
  std::string strDb;     // "sqlite:PATH" or "postgresql://..."
  std::string strRedis;  // "redis://host:port[/db]", needed with PostgreSQL
  int nConnections = 4;  // PostgreSQL connections for writing
  // The request threads' schedulers, on which a store may wait for its replies too
  // (then a reply comes back on the thread that took the request, and no one thread
  // carries every store reply); none: the store runs one of its own. They must
  // outlive the store.
  std::vector<boost::asio::io_context*> requestThreads;
};

// Opens the store a --db address names; throws std::runtime_error with a clear
// message when it cannot.
std::unique_ptr<Store> OpenStore(const StoreOptions& options, const Clock& clock);

// Formats the reply payload of readRankList: one "!"-separated line per entry,
// each ending in "\n".
std::string FormatRankLines(const std::vector<RankLine>& lines);

}  // namespace gw::server
