/*
 * Each test gets its own directory and options, and the server starts at the first Call unless the
 * test starts it sooner, so options can be changed or a database file prepared before that.
 * Requests travel over real HTTP, while Query reads the same file through a separate connection.
 * The static helpers build request targets.
 */
#pragma once
// A whole service on a scratch SQLite file, on a free loopback port, with a clock
// the test sets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "server/clock.h"
#include "server/server_app.h"
#include "test_http_client.h"

namespace gw::server::test {

// 2026-12-23 23:59:58 UTC: two seconds before the boards change.
inline constexpr std::int64_t LATE_EVENING = 1798070398LL * 1000000LL;

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Boards follow the local calendar day, so a fixed zone keeps the starting clock on the 23rd
    // wherever the tests run. tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    m_dir = std::filesystem::temp_directory_path() /
            ("gw-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_options.strListen = "127.0.0.1:0";
    m_options.strDb = "sqlite:" + (m_dir / "gravewick.db").string();
    m_options.strAccessLog = "off";
    m_options.strStoreUrl = "https://store.test/gravewick";
    m_options.nThreads = 2;
    m_options.service.fIpRate = 0;
    m_options.service.fIdRate = 0;
    m_options.service.fNameRate = 0;
  }
  void TearDown() override {
    // The server goes first, so that its files are not removed while it is still running.
    m_server.reset();
    std::filesystem::remove_all(m_dir);
  }

  void StartServer() {
    m_server = std::make_unique<ServerInstance>(m_options, &m_clock);
    m_server->Start();
  }
  void Restart() {
    // Destroying the old server before building the new one keeps the two from having the same
    // file open at once. The clock, options and directory carry over.
    m_server.reset();
    StartServer();
  }
  HttpResult Call(const std::string& target) {
    if (!m_server) StartServer();
    return Get(m_server->Port(), target);
  }
  // One number read straight from the database file.
  std::int64_t Query(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((m_dir / "gravewick.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // -1 stands for a failure or no row. A SQL NULL reads as 0, so min() over an empty table gives
    // 0, not -1.
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      value = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
  }

  // The name is encoded here but the id is not, so a caller encodes an id with special characters
  // itself.
  static std::string Rank(const std::string& id, const std::string& name, int level, int character,
                          std::int64_t score, std::int64_t kill, std::int64_t time) {
    return "/gravewick/updateRank.php?id=" + id + "&name=" + Encode(name) + "&level=" + std::to_string(level) +
           "&type=" + std::to_string(character) + "&score=" + std::to_string(score) + "&kill=" +
           std::to_string(kill) + "&time=" + std::to_string(time);
  }
  static std::string List(const std::string& id, int option) {
    return "/gravewick/readRankList.php?id=" + id + "&option=" + std::to_string(option);
  }
  static std::string Name(const std::string& id, const std::string& name) {
    return "/gravewick/updateName.php?id=" + id + "&name=" + Encode(name);
  }

  inline static int s_counter = 0;
  std::filesystem::path m_dir;
  ServerOptions m_options;
  ManualClock m_clock{LATE_EVENING};
  std::unique_ptr<ServerInstance> m_server;
};

}  // namespace gw::server::test
