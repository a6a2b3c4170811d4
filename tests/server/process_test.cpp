// The real executable: its command line, SIGTERM, a crash in the middle of load,
// and the hidden test clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "server/player_key.h"
#include "test_http_client.h"
#include "test_server_process.h"

namespace gw::server::test {
namespace {

namespace fs = std::filesystem;

class ServerExecutable : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gw-server-process-" + std::to_string(getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Every (player key, value) pair of money reports in the file.
  std::set<std::pair<std::string, std::int64_t>> StoredMoney() {
    std::set<std::pair<std::string, std::int64_t>> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2((m_dir / "gravewick.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT p.player_key, r.value FROM reports r JOIN players p USING(player_id) WHERE r.kind = 1",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }

  // Several clients send money reports until told to stop; returns what was acknowledged.
  std::vector<std::pair<std::string, std::int64_t>> Load(std::uint16_t port, std::atomic<bool>& stop) {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::int64_t>> acked;
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
      clients.emplace_back([&, c] {
        for (std::int64_t i = 0; !stop; ++i) {
          std::string id = "load" + std::to_string(c) + "-" + std::to_string(i);
          HttpResult r = Get(port, "/gravewick/updateMoney.php?id=" + id + "&type=0&money=" + std::to_string(i));
          if (r.nStatus == 200 && r.strBody == "0|") {
            std::lock_guard lock(mutex);
            acked.emplace_back(PlayerKey(id), i);
          }
          if (r.nStatus == 0) break;  // the server is gone
        }
      });
    }
    for (auto& t : clients) t.join();
    return acked;
  }

  fs::path m_dir;
};

TEST_F(ServerExecutable, HelpDocumentsEveryDeploymentOption) {
  FILE* pipe = popen((std::string(GW_SERVER_EXE) + " --help").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) text += buf;
  EXPECT_EQ(pclose(pipe), 0);
  for (const char* option : {"--listen", "--db", "sqlite:PATH", "postgresql://", "--redis", "--min-version",
                             "--store-url", "--threads"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(text.find("--test-clock"), std::string::npos);
}

TEST_F(ServerExecutable, RefusesABadStoreAddressWithAClearMessage) {
  ServerProcess server(m_dir, {"--db", "mysql://nowhere"}, false);
  EXPECT_EQ(server.Port(), 0);
  EXPECT_NE(server.Output().find("--db: expected sqlite:PATH or postgresql://"), std::string::npos);
}

TEST_F(ServerExecutable, NothingAcknowledgedIsLostWhenTheProcessDiesUnderLoad) {
  std::vector<std::pair<std::string, std::int64_t>> acked;
  {
    ServerProcess server(m_dir, {});
    ASSERT_NE(server.Port(), 0) << server.Output();
    std::atomic<bool> stop{false};
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      server.Stop(SIGKILL);
      stop = true;
    });
    acked = Load(server.Port(), stop);
    killer.join();
  }
  ASSERT_GT(acked.size(), 50u);
  ServerProcess restarted(m_dir, {});  // the restart recovers the write-ahead log
  ASSERT_NE(restarted.Port(), 0) << restarted.Output();
  auto stored = StoredMoney();
  std::size_t lost = 0;
  for (const auto& a : acked) lost += stored.count(a) == 0 ? 1 : 0;
  EXPECT_EQ(lost, 0u) << "of " << acked.size() << " acknowledged";
}

TEST_F(ServerExecutable, SigtermCommitsWhatWasQueuedAndExitsCleanly) {
  ServerProcess server(m_dir, {});
  ASSERT_NE(server.Port(), 0) << server.Output();
  std::atomic<bool> stop{false};
  int code = -1;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    code = server.Stop(SIGTERM);
    stop = true;
  });
  auto acked = Load(server.Port(), stop);
  stopper.join();
  EXPECT_EQ(code, 0) << server.Output();
  EXPECT_NE(server.Output().find("stopped"), std::string::npos);
  auto stored = StoredMoney();
  for (const auto& a : acked) ASSERT_EQ(stored.count(a), 1u);
  // The file was checkpointed on the way out: the write-ahead log is empty.
  std::error_code ec;
  EXPECT_EQ(fs::file_size(m_dir / "gravewick.db-wal", ec), 0u);
}

TEST_F(ServerExecutable, TestClockMovesTheDayBoundary) {
  const fs::path clock = m_dir / "clock";
  std::ofstream(clock) << "1798070399\n";  // 2026-12-23 23:59:59 local when TZ is UTC
  setenv("TZ", "UTC", 1);
  ServerProcess server(m_dir, {"--test-clock", clock.string()});
  ASSERT_NE(server.Port(), 0) << server.Output();
  EXPECT_EQ(Get(server.Port(), "/gravewick/updateRank.php?id=a&name=&level=1&type=0&score=5&kill=1&time=1").strBody,
            "1004|");
  EXPECT_EQ(Get(server.Port(), "/gravewick/readRankList.php?id=a&option=0").strBody,
            "1001|1!!1!0!5!1!1\n1!!1!0!5!1!1\n");
  std::ofstream(clock) << "1798070400\n";
  EXPECT_EQ(Get(server.Port(), "/gravewick/readRankList.php?id=a&option=0").strBody, "1001|0!!0!0!0!0!0\n");
}

// Started with fewer descriptors than --max-connections asks for: the connections
// past what fits are answered 503 at once instead of waiting in the backlog.
TEST_F(ServerExecutable, ClientsPastTheDescriptorLimitAreRefusedAtOnce) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 100;  // the server keeps about half of it for clients
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  ServerProcess server(m_dir, {"--max-connections", "1000", "--max-connections-per-address", "0"});
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_NE(server.Port(), 0) << server.Output();
  EXPECT_NE(server.Output().find("descriptor limit"), std::string::npos) << server.Output();
  std::vector<int> idle;
  for (int i = 0; i < 80; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    idle.push_back(fd);
  }
  // Once the request threads have taken the idle clients off their queues (each
  // thread its own, in its own time), each new client hears at once that the
  // server is busy.
  std::string status;
  for (int attempt = 0; attempt < 50 && status != "HTTP/1.1 503 Service Unavailable"; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string reply = SendRaw(server.Port(), "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 2000);
    status = reply.substr(0, reply.find("\r\n"));
  }
  EXPECT_EQ(status, "HTTP/1.1 503 Service Unavailable");
  // And once they leave, their room is given again.
  for (int fd : idle) close(fd);
  int code = 0;
  for (int attempt = 0; attempt < 50 && code != 200; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    code = Get(server.Port(), "/healthz").nStatus;
  }
  EXPECT_EQ(code, 200);
}

}  // namespace
}  // namespace gw::server::test
