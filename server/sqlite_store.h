#pragma once
// The embedded store: one SQLite file in WAL mode. A single writer thread commits
// queued writes in groups; the boards live in memory (rebuilt from the file at
// start), so reading a board never touches the disk.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/player_table.h"
#include "server/sqlite_hand_over.h"
#include "server/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gw::server {

class SqliteStore final : public Store {
 public:
  // Opens (creating when missing) the file and brings its schema up to date.
  SqliteStore(const std::string& strPath, const Clock& clock);
  ~SqliteStore() override;

  void AddReport(ReportRow row, Ack done) override;
  void UpdateRank(RankUpdate update, Ack done) override;
  void UpdateName(NameUpdate update, NameAck done) override;
  void ReadRankList(RankQuery query, RankAck done) override;
  std::size_t QueueDepth() const override;
  bool Healthy() const override;
  void Shutdown() override;

  static constexpr int SCHEMA_VERSION = 2;
  static constexpr std::size_t MAX_GROUP = 4096;  // writes per transaction at most
  static constexpr int BOARD_DAYS = 2;            // today and the day before stay in memory
  static constexpr int PAGE_SIZE = 1024;          // of a new file
  // The log is restarted once it holds this many bytes of pages, or a second after
  // the last checkpoint (which also bounds what a power cut can take with synchronous=NORMAL).
  static constexpr std::int64_t WAL_RESTART_BYTES = std::int64_t{32} << 20;
  // Past this the writer restarts the log without waiting for the copier to catch up,
  // so the file stays bounded whatever the write rate.
  static constexpr std::int64_t WAL_FORCE_BYTES = std::int64_t{48} << 20;
  // The copier is asked to copy once this many pages of the log wait; it goes on until
  // at most DONE_PAGES came during its last pass, and the writer restarts the log only
  // when at most LEFT_PAGES are left for it to copy itself.
  static constexpr int COPY_PAGES = 1024;
  static constexpr int LEFT_PAGES = COPY_PAGES / 4;
  static constexpr int DONE_PAGES = LEFT_PAGES / 8;  // what the copier aims to leave
  static constexpr int COPY_PASSES = 32;  // at most, before the copier hands back to the writer
  // The copier flushes the file at least this often while it copies.
  static constexpr std::chrono::milliseconds COPY_SYNC_INTERVAL{250};
  // Past this many pages left to copy, or with a restart due, the writer pauses up to
  // LAG_PAUSE between groups while the copier works.
  static constexpr int LAG_PAGES = 4 * COPY_PAGES;
  static constexpr std::chrono::milliseconds LAG_PAUSE{1};  // for each LAG_PAGES left
  static constexpr int MAX_LAG_PAUSES = 8;
  static constexpr std::int64_t WAL_SIZE_LIMIT = std::int64_t{64} << 20;  // the file is cut back to this

 private:
  struct Job {
    enum class Kind { e_REPORT, e_RANK, e_NAME } eKind = Kind::e_REPORT;
    ReportRow report;
    RankUpdate rank;
    NameUpdate name;
    Ack ack;
    NameAck nameAck;
    Job* pNext = nullptr;
  };
  // What one group of writes changes in memory; applied only after its commit.
  struct Pending;
  // A committed (or failed) group whose requests are still to be answered.
  struct Answers {
    std::vector<std::unique_ptr<Job>> jobs;
    std::vector<int> outcomes;
    bool bCommitted = false;
    Answers* pNext = nullptr;
  };

  void Migrate();
  void RekeyNames();
  void Prepare();
  void Rebuild();
  struct DayScan;
  void ScanDays(DayScan& scan) const;
  void Enqueue(std::unique_ptr<Job> job);
  void WriterLoop();
  bool CommitGroup(std::vector<std::unique_ptr<Job>>& jobs, std::vector<int>& outcomes, Pending& pending);
  struct Resolved {
    std::uint32_t nPlayer;  // number in the player table
    std::int64_t nId;       // row id in the file
  };
  Resolved ResolvePlayer(const std::string& strKey, std::int64_t tAt, Pending& pending);
  void Exec(const char* sql);
  std::int64_t QueryInt(const char* sql);
  // The log is restarted from the writer, between groups: a checkpoint on another
  // connection never catches up with a writer that keeps appending, so the log would
  // grow without end. The long part, copying the log's pages into the file and
  // flushing it, runs on a connection of its own (CopierLoop), pass after pass while
  // the writer goes on committing; the writer's RESTART then copies only the few
  // pages that came during the copier's last pass, so a commit never waits behind
  // the whole copy.
  void CheckpointIfDue();
  bool Checkpoint(int nMode);
  void CopierLoop();
  // Answering wakes a request thread per request, a quarter of the writer's time when
  // it did so itself; a thread of its own answers each group once it is committed.
  void AnswerLoop();

  const Clock& m_clock;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insertPlayer = nullptr;
  sqlite3_stmt* m_insertReport = nullptr;
  sqlite3_stmt* m_updateName = nullptr;
  sqlite3_stmt* m_upsertResult = nullptr;
  sqlite3_stmt* m_updateResult = nullptr;
  sqlite3_stmt* m_nameOwner = nullptr;

  HandOver<Job> m_queue;
  std::atomic<std::size_t> m_nQueued{0};
  // Request threads between their look at m_bStopping and their push: the writer
  // stops only once none is, so no write accepted before the stop goes unanswered.
  std::atomic<int> m_nEnqueuing{0};
  std::atomic<bool> m_bStopping{false};
  std::atomic<bool> m_bHealthy{true};
  std::mutex m_shutdownMutex;
  std::thread m_writer;
  HandOver<Answers> m_answers;
  std::atomic<bool> m_bAnswererStopping{false};
  std::thread m_answerer;
  std::string m_strPath;
  // Pages in the log after the last commit (set by SQLite's WAL hook on the writer thread).
  std::atomic<int> m_nWalPages{0};
  // Pages of the log the copier has copied into the file (reset by the writer's restart).
  std::atomic<int> m_nCopiedPages{0};
  int m_nPageSize = 4096;
  std::chrono::steady_clock::time_point m_tLastCheckpoint = std::chrono::steady_clock::now();
  bool m_bWrittenSinceCheckpoint = false;
  sqlite3* m_copierDb = nullptr;
  std::thread m_copier;
  std::mutex m_copyMutex;
  std::condition_variable m_copyCv;
  bool m_bCopying = false;  // asked by the writer, cleared by the copier once caught up
  bool m_bCopierStopping = false;

  // Memory state: read under a shared lock, changed by the writer under an exclusive one.
  mutable std::shared_mutex m_stateMutex;
  // Who owns a name is left to the file's unique index, so names live here once.
  PlayerTable m_players;
  std::map<int, DayBoards> m_days;
  // Formatted top of each board, reused until a commit changes results or names.
  struct TopText {
    std::uint64_t nGeneration = 0;
    std::size_t nLines = 0;
    std::shared_ptr<const std::string> strText;
  };
  std::shared_ptr<const std::string> TopOf(int nDay, int nType, std::size_t nLines) const;
  std::uint64_t m_nGeneration = 1;  // changed under the exclusive state lock
  mutable std::mutex m_topMutex;
  mutable std::map<std::pair<int, int>, TopText> m_top;
};

}  // namespace gw::server
