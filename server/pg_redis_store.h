#pragma once
// The shared store for deployments on several machines: PostgreSQL keeps players,
// reports and daily results; Redis sorted sets keep the boards. Server instances
// hold no state of their own beyond caches, so any number of them can share these.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "server/redis_connection.h"
#include "server/redis_pipeline.h"
#include "server/store.h"

namespace gw::server {

class PgConnection;

class PgRedisStore final : public Store {
 public:
  PgRedisStore(const StoreOptions& options, const Clock& clock);
  ~PgRedisStore() override;

  void AddReport(ReportRow row, Ack done) override;
  void UpdateRank(RankUpdate update, Ack done) override;
  void UpdateName(NameUpdate update, NameAck done) override;
  void ReadRankList(RankQuery query, RankAck done) override;
  std::size_t QueueDepth() const override;
  bool Healthy() const override;
  void Shutdown() override;

  static constexpr std::size_t MAX_GROUP = 1024;
  static constexpr int BOARD_TTL_SECONDS = 3 * 86400;
  // Tops of up to this many lines are cached by the instances; a board's version
  // changes whenever a write reaches that deep.
  static constexpr std::size_t CACHED_TOP = 50;

 private:
  struct Job {
    enum class Kind { e_REPORT, e_RANK, e_NAME } eKind = Kind::e_REPORT;
    ReportRow report;
    RankUpdate rank;
    NameUpdate name;
    Ack ack;
    NameAck nameAck;
  };
  // What one attempt at a group produced; used only once it committed.
  struct GroupResult {
    std::unordered_map<std::string, std::int64_t> pending;  // players resolved, by key
    std::vector<int> outcomes;                              // 1: name refused as taken
    std::vector<std::pair<std::int64_t, std::string>> names; // accepted: player id, name
    std::vector<std::vector<std::string>> redisWrites;     // the group's results, for Redis
  };
  // A group PostgreSQL has answered for, on its way to Redis and then to its callers.
  struct Committed {
    std::vector<Job> jobs;
    GroupResult result;
    bool bCommitted = true;        // the group's reports and results
    std::vector<bool> nameFailed;  // per job
  };
  // One PostgreSQL connection and one Redis connection. While the publisher puts a
  // committed group into Redis and acknowledges it, the thread already commits the
  // next: the instance's commits do not wait on Redis's replies.
  struct Worker {
    std::unique_ptr<PgConnection> pg;
    std::unique_ptr<RedisConnection> redis;
    std::thread thread;
    std::thread publisher;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Committed> committed;  // oldest first, at most MAX_COMMITTED_AHEAD
    bool bDone = false;               // the thread has stopped
  };
  static constexpr std::size_t MAX_COMMITTED_AHEAD = 2;
  struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Job> jobs;
  };

  std::unique_ptr<Worker> Connect();
  void Migrate(PgConnection& pg);
  // Redis may have lost what it holds (a restart without persistence): the players,
  // names and day results are copied in again from PostgreSQL, once per loss.
  void RefillPlayers(Worker& w);
  void RefillDay(Worker& w, int nDay);
  // Runs commands that call the Lua scripts, loading them again if Redis lost them.
  std::vector<RedisReply> Eval(RedisConnection& redis, const std::vector<std::vector<std::string>>& commands);
  void LoadScripts(RedisConnection& redis);
  void Enqueue(Queue& q, Job job);
  void WriterLoop(Worker& w);
  void PublishLoop(Worker& w);
  Committed CommitGroup(Worker& w, std::vector<Job> jobs);
  // Puts what a read needs of the group into Redis, then answers its callers.
  void PublishGroup(Worker& w, Committed& group);
  // One transaction for the group; throws when it did not commit.
  void WriteGroup(PgConnection& pg, std::vector<Job>& jobs, GroupResult& out);
  // One name in a transaction of its own; 0 accepted, 1 taken by another player.
  int WriteName(PgConnection& pg, const NameUpdate& update, GroupResult& out);
  // Several names in one transaction when none of them bears on another; false, with
  // nothing stored, when they must go one at a time.
  bool WriteNames(PgConnection& pg, std::vector<Job>& jobs, const std::vector<std::size_t>& names, GroupResult& out);
  // Runs attempt (one transaction) again after a deadlock or a serialization
  // failure; false when it could not commit.
  bool Transact(PgConnection& pg, std::size_t nWrites, const std::function<void()>& attempt);
  static constexpr int MAX_ATTEMPTS = 6;
  // Reads go out on pipelines shared by the threads that take the requests, tried
  // once more after a lost link or lost scripts. While the instance holds the board's
  // top, a read is plain commands (the player's id unless known, then its line and
  // name, then its rank and the versions); otherwise, or when the board moved under
  // it, one script call reads everything at once.
  struct TopText;
  struct Read {
    RankQuery query;
    RankAck done;
    std::shared_ptr<const TopText> cached;  // the top whose versions the call sends
    int nAttempt = 0;
    std::string strId;  // the player's id, once known
  };
  void SendRead(std::shared_ptr<Read> read);
  void ReadByScript(std::shared_ptr<Read> read);
  void ReadLine(std::shared_ptr<Read> read);
  void ReadRank(std::shared_ptr<Read> read, std::string strName, std::string strLine);
  // A read that failed is sent once more from the start, then answered with nothing.
  void RetryRead(std::shared_ptr<Read> read, const std::string& strWhy);
  RedisPipeline& NextPipeline();
  // The reply's payload; throws on a reply of another shape.
  std::string FinishRead(const redisReply& reply, const Read& read);
  // Reads remember players' ids (which never change) up to this many players in all.
  static constexpr std::size_t MAX_CACHED_PLAYERS = 1 << 20;
  static constexpr std::size_t READ_PIPELINES = 4;
  std::int64_t ResolvePlayer(PgConnection& pg, const std::string& strKey, std::int64_t tAt,
                             std::unordered_map<std::string, std::int64_t>& pending);
  std::int64_t CachedPlayer(const std::string& strKey) const;
  static void Fail(Job& job);

  StoreOptions m_options;
  const Clock& m_clock;
  Queue m_writes;
  std::vector<std::unique_ptr<Worker>> m_writers;
  // Our own threads for Redis's replies when the server gave none (declared before
  // the pipelines, whose sockets live on it).
  std::unique_ptr<boost::asio::io_context> m_ownIoc;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_ownWork;
  std::thread m_ownThread;
  std::vector<std::unique_ptr<RedisPipeline>> m_readPipelines;
  std::vector<boost::asio::io_context*> m_pipelineThreads;  // the scheduler each pipeline lives on
  std::atomic<std::size_t> m_nNextPipeline{0};
  mutable std::mutex m_stateMutex;
  std::atomic<bool> m_bStopping{false};
  bool m_bHealthy = true;
  // Formatted top of each board, shared by the reading threads, with the versions of
  // the board and of the names it shows.
  struct TopText {
    std::string strBoardGeneration;
    std::string strNamesGeneration;
    std::string strText;
  };
  std::mutex m_topMutex;
  std::map<std::tuple<int, int, std::size_t>, std::shared_ptr<const TopText>> m_top;  // by day, type and lines
  std::string m_strResultScript;  // SHA1 of each script, for EVALSHA
  std::string m_strReadScript;
  mutable std::mutex m_cacheMutex;
  std::unordered_map<std::string, std::int64_t> m_playerIds;
};

}  // namespace gw::server
