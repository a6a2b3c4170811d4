// The service on the shared store: real PostgreSQL and Redis servers that the
// ctest fixture started on loopback for this run.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <libpq-fe.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "server/clock.h"
#include "server/redis_connection.h"
#include "server/server_app.h"
#include "server/store.h"
#include "server/player_key.h"
#include "test_http_client.h"
#include "test_server_process.h"

namespace gw::server::test {
namespace {

constexpr std::int64_t LATE_EVENING = 1798070398LL * 1000000LL;  // 2026-12-23 23:59:58 UTC

std::map<std::string, std::string> ReadServices() {
  std::map<std::string, std::string> values;
  const char* path = std::getenv("GW_TEST_SERVICES");
  if (!path) return values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

class PgRedis : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    auto services = ReadServices();
    m_pg = services["GW_TEST_PG"];
    m_redis = services["GW_TEST_REDIS"];
    ASSERT_FALSE(m_pg.empty()) << "PostgreSQL was not started (services fixture)";
    // Every test starts from an empty database, so the schema is migrated each time.
    Sql("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
    RedisConnection(m_redis).Command({"FLUSHDB"});
  }

  // Every (player key, value) pair of the money reports in the database.
  std::set<std::pair<std::string, std::int64_t>> StoredMoney() {
    std::set<std::pair<std::string, std::int64_t>> rows;
    PGconn* conn = PQconnectdb(m_pg.c_str());
    PGresult* r = PQexec(conn, "SELECT p.player_key, r.value FROM reports r JOIN players p USING (player_id) WHERE r.kind = 1");
    for (int i = 0; i < PQntuples(r); ++i) rows.emplace(PQgetvalue(r, i, 0), std::atoll(PQgetvalue(r, i, 1)));
    PQclear(r);
    PQfinish(conn);
    return rows;
  }

  std::int64_t Sql(const std::string& sql) {
    PGconn* conn = PQconnectdb(m_pg.c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    std::int64_t value = -1;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) value = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    PQfinish(conn);
    return value;
  }

  ServerInstance& Start(int nPgConnections = 2) {
    ServerOptions o;
    o.strListen = "127.0.0.1:0";
    o.strDb = m_pg;
    o.strRedis = m_redis;
    o.strAccessLog = "off";
    o.strStoreUrl = "https://store.test/gravewick";
    o.nThreads = 2;
    o.nPgConnections = nPgConnections;
    o.service.fIpRate = 0;
    o.service.fIdRate = 0;
    o.service.fNameRate = 0;
    m_servers.push_back(std::make_unique<ServerInstance>(o, &m_clock));
    m_servers.back()->Start();
    return *m_servers.back();
  }
  std::string Call(ServerInstance& s, const std::string& target) { return Get(s.Port(), target).strBody; }

  static std::string Rank(const std::string& id, int level, int character, std::int64_t score, std::int64_t kill,
                          std::int64_t time) {
    return "/gravewick/updateRank.php?id=" + id + "&name=&level=" + std::to_string(level) + "&type=" +
           std::to_string(character) + "&score=" + std::to_string(score) + "&kill=" + std::to_string(kill) +
           "&time=" + std::to_string(time);
  }
  static std::string List(const std::string& id, int option) {
    return "/gravewick/readRankList.php?id=" + id + "&option=" + std::to_string(option);
  }
  static std::string Name(const std::string& id, const std::string& name) {
    return "/gravewick/updateName.php?id=" + id + "&name=" + Encode(name);
  }

  std::string m_pg;
  std::string m_redis;
  ManualClock m_clock{LATE_EVENING};
  std::vector<std::unique_ptr<ServerInstance>> m_servers;
};

TEST_F(PgRedis, EveryPathAnswersAndEveryReportIsARow) {
  ServerInstance& s = Start();
  const std::pair<std::string, std::string> cases[] = {
      {"/gravewick/loginAccount.php?id=dev1&ver=1.0.0&device=android", "0|"},
      {"/gravewick/loginAccount.php?id=dev1&ver=0.1&device=android", "0|999"},
      {"/gravewick/checkversionurl.php?device=android", "0|https://store.test/gravewick"},
      {Name("dev1", "Night Owl"), "1002|"},
      {Rank("dev1", 3, 1, 100, 5, 30), "1004|"},
      {"/gravewick/updateMoney.php?id=dev1&type=1&money=-70", "0|"},
      {"/gravewick/updateStage.php?id=dev1&type=0&stage=12", "0|"},
      {"/gravewick/characterselect.php?id=dev1&type=2", "0|"},
      {"/gravewick/insertCharacter.php?id=dev1&type=3", "0|"},
      {"/gravewick/updateAttendance.php?id=dev1", "0|"},
      {"/gravewick/updateADS.php?id=dev1&type=4", "0|"},
      {"/gravewick/updateinterADS.php?id=dev1", "0|"},
      {List("dev1", 0), "1001|1!Night Owl!3!1!100!5!30\n1!Night Owl!3!1!100!5!30\n"},
      {List("nobody", 2), "1001|0!!0!0!0!0!0\n1!Night Owl!3!1!100!5!30\n"},
  };
  for (const auto& [target, body] : cases) EXPECT_EQ(Call(s, target), body) << target;
  EXPECT_EQ(Sql("SELECT count(*) FROM players"), 1);
  EXPECT_EQ(Sql("SELECT count(*) FROM reports"), 10);  // logins, the name and the eight reports
  EXPECT_EQ(Sql("SELECT value FROM reports WHERE kind = 1"), -70);
  EXPECT_EQ(Sql("SELECT value FROM reports WHERE kind = 2"), 12);
  EXPECT_EQ(Sql("SELECT min(at) FROM reports"), LATE_EVENING);
  EXPECT_EQ(Sql("SELECT count(*) FROM players WHERE player_key LIKE '%dev1%'"), 0);
}

TEST_F(PgRedis, HostileInputIsRefusedOrStoredAsPlainText) {
  ServerInstance& s = Start();
  for (const std::string& target : {
           std::string("/gravewick/updateMoney.php?id=dev1&type=0&money=1%27%3B%20DROP%20TABLE%20reports%3B--"),
           std::string("/gravewick/updateMoney.php?id=dev1&type=0&money=1&money=2"),
           std::string("/gravewick/updateRank.php?id=dev1&name=&level=1&type=0&score=1&kill=1&time=99999999999999999"),
           "/gravewick/readRankList.php?id=" + std::string(200, 'x') + "&option=0",
       }) {
    EXPECT_EQ(Call(s, target).rfind("error|", 0), 0u) << target;
  }
  EXPECT_EQ(Sql("SELECT count(*) FROM reports"), 0);
  EXPECT_EQ(Call(s, "/gravewick/updateAttendance.php?id=" + Encode("x');DROP/**/TABLE/**/players;--")), "0|");
  EXPECT_EQ(Call(s, Name("dev2", "x'); DROP TABLE players;--")), "1003|");
  EXPECT_EQ(Call(s, Name("dev2", "Bang!")), "1003|");
  EXPECT_EQ(Sql("SELECT count(*) FROM players"), 1);  // a refused name leaves no trace
  EXPECT_EQ(Sql("SELECT count(*) FROM reports"), 1);
}

TEST_F(PgRedis, InstancesShareNamesAndBoards) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  EXPECT_EQ(Call(a, Name("devA", "Alpha")), "1002|");
  EXPECT_EQ(Call(b, Name("devB", "ALPHA")), "1003|");  // taken, seen from the other instance
  EXPECT_EQ(Call(b, Name("devA", "alpha")), "1002|");  // one's own name in a new spelling
  EXPECT_EQ(Call(b, Name("devB", "Bravo")), "1002|");
  Call(a, Rank("devA", 5, 0, 300, 10, 50));
  m_clock.Advance(1000);
  Call(b, Rank("devB", 6, 1, 300, 20, 40));  // ties devA on score, later
  m_clock.Advance(1000);
  Call(b, Rank("devC", 1, 2, 900, 1, 1));
  const std::string expected =
      "1001|3!Bravo!6!1!300!20!40\n1!!1!2!900!1!1\n2!alpha!5!0!300!10!50\n3!Bravo!6!1!300!20!40\n";
  EXPECT_EQ(Call(a, List("devB", 0)), expected);
  EXPECT_EQ(Call(b, List("devB", 0)), expected);
  // A lower score later does not lower the best; a better kill count counts.
  Call(a, Rank("devA", 7, 3, 10, 30, 5));
  EXPECT_EQ(Call(b, List("devA", 1)), "1001|1!alpha!7!3!300!30!50\n1!alpha!7!3!300!30!50\n2!Bravo!6!1!300!20!40\n"
                                      "3!!1!2!900!1!1\n");
  // A rename through one instance shows in the cached board of the other.
  EXPECT_EQ(Call(a, Name("devA", "Omega")), "1002|");
  EXPECT_EQ(Call(b, List("devB", 1)), "1001|2!Bravo!6!1!300!20!40\n1!Omega!7!3!300!30!50\n2!Bravo!6!1!300!20!40\n"
                                      "3!!1!2!900!1!1\n");
}

TEST_F(PgRedis, TheLeaderboardSiteReadsTheSharedBoards) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  EXPECT_EQ(Call(a, Name("devA", "Alpha")), "1002|");
  Call(a, Rank("devA", 5, 0, 300, 10, 50));
  m_clock.Advance(1000);
  Call(b, Rank("devB", 6, 1, 400, 20, 40));
  // The game's reads (49 lines of top) and the site's (50) take turns on one board.
  EXPECT_EQ(Call(a, List("devA", 0)), "1001|2!Alpha!5!0!300!10!50\n1!!6!1!400!20!40\n2!Alpha!5!0!300!10!50\n");
  const std::string today = Call(b, "/api/v1/boards/today?type=0");
  EXPECT_NE(today.find("\"entries\":[{\"character\":1,\"kills\":20,\"level\":6,\"name\":\"\",\"rank\":1"),
            std::string::npos)
      << today;
  EXPECT_NE(today.find("\"name\":\"Alpha\",\"rank\":2"), std::string::npos) << today;
  EXPECT_EQ(today.find("devA"), std::string::npos);
  EXPECT_EQ(Call(a, List("devB", 0)), "1001|1!!6!1!400!20!40\n1!!6!1!400!20!40\n2!Alpha!5!0!300!10!50\n");
  // After midnight the same results are yesterday's.
  m_clock.Advance(3'000'000);
  const std::string yesterday = Call(a, "/api/v1/boards/yesterday?type=1");
  EXPECT_NE(yesterday.find("\"date\":\"2026-12-23\""), std::string::npos) << yesterday;
  EXPECT_NE(yesterday.find("\"kills\":20"), std::string::npos) << yesterday;
  EXPECT_NE(Call(a, "/api/v1/boards/today?type=1").find("\"entries\":[]"), std::string::npos);
}

TEST_F(PgRedis, ABetterResultInTheSameClockTickMovesThePlayerUp) {
  ServerInstance& s = Start();
  Call(s, Rank("devA", 1, 0, 100, 0, 0));
  Call(s, Rank("devB", 1, 0, 150, 0, 0));
  // No clock step: devA's better result carries the same time as its first one.
  Call(s, Rank("devA", 1, 0, 200, 0, 0));
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!!1!0!200!0!0\n1!!1!0!200!0!0\n2!!1!0!150!0!0\n");
}

TEST_F(PgRedis, ConcurrentResultsFromSeveralInstancesConvergeToTheBest) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < 40; ++i) {
        m_clock.Advance(1);
        // Every client improves the same five players in its own order.
        std::string id = "p" + std::to_string((i + c) % 5);
        Call(c % 2 ? a : b, Rank(id, (i * 7 + c) % 10, c, i * 10 + c, 0, 0));
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(Sql("SELECT count(*) FROM day_results"), 5);
  RedisConnection redis(m_redis);
  EXPECT_EQ(redis.Command({"ZCARD", "gw:rank:20261223:0"})->integer, 5);
  std::string list = Call(a, List("p0", 0));
  std::int64_t best = Sql("SELECT max(score) FROM day_results");
  EXPECT_NE(list.find("!" + std::to_string(best) + "!0!0\n"), std::string::npos) << list;
  // Each player's line is its last stored row, whichever instance's copy reached Redis last.
  for (int p = 0; p < 5; ++p) {
    const std::string id = "p" + std::to_string(p);
    const std::string row = " FROM day_results d JOIN players USING (player_id) WHERE player_key = '" + PlayerKey(id) + "'";
    const std::string own = Call(b, List(id, 0));
    const std::string line = "!!" + std::to_string(Sql("SELECT d.level" + row)) + "!" +
                             std::to_string(Sql("SELECT d.char_index" + row)) + "!" +
                             std::to_string(Sql("SELECT d.score" + row)) + "!0!0\n";
    EXPECT_EQ(own.substr(own.find('!'), line.size()), line) << own;
  }
}

// An instance keeps the top of a board between reads; whatever another instance
// changes in that top shows in the very next read.
TEST_F(PgRedis, ACachedTopIsNeverServedAfterAWriteOnAnotherInstance) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  Call(b, Name("devA", "Alpha"));
  Call(b, Rank("devA", 5, 0, 300, 10, 50));
  m_clock.Advance(1000);
  Call(b, Rank("devB", 6, 1, 200, 20, 40));
  struct Step {
    std::string strWrite;  // through b
    std::string strExpected;  // devB's reply through a
  } steps[] = {
      {"", "1001|2!!6!1!200!20!40\n1!Alpha!5!0!300!10!50\n2!!6!1!200!20!40\n"},
      // A better result moves devB up.
      {Rank("devB", 6, 1, 400, 20, 40), "1001|1!!6!1!400!20!40\n1!!6!1!400!20!40\n2!Alpha!5!0!300!10!50\n"},
      // A worse score changes nothing on the board, but the line shows the new level and character.
      {Rank("devA", 9, 3, 1, 1, 1), "1001|1!!6!1!400!20!40\n1!!6!1!400!20!40\n2!Alpha!9!3!300!10!50\n"},
      {Name("devA", "Omega"), "1001|1!!6!1!400!20!40\n1!!6!1!400!20!40\n2!Omega!9!3!300!10!50\n"},
      {Name("devB", "Bravo"), "1001|1!Bravo!6!1!400!20!40\n1!Bravo!6!1!400!20!40\n2!Omega!9!3!300!10!50\n"},
      // A newcomer between them.
      {Rank("devC", 1, 2, 350, 0, 0),
       "1001|1!Bravo!6!1!400!20!40\n1!Bravo!6!1!400!20!40\n2!!1!2!350!0!0\n3!Omega!9!3!300!10!50\n"},
  };
  for (const Step& step : steps) {
    m_clock.Advance(1000);
    if (!step.strWrite.empty()) Call(b, step.strWrite);
    EXPECT_EQ(Call(a, List("devB", 0)), step.strExpected) << step.strWrite;
  }
}

// Below the cached top the board moves without retiring it, and one's own rank is
// always the board's.
TEST_F(PgRedis, OwnRankFollowsTheBoardBelowTheCachedTop) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  for (int p = 0; p < 55; ++p) {
    m_clock.Advance(10);
    Call(b, Rank("p" + std::to_string(p), 1, 0, 1000 - p, 0, 0));
  }
  const std::string top = Call(a, List("p54", 0));
  EXPECT_EQ(top.rfind("1001|55!!1!0!946!0!0\n1!!1!0!1000!0!0\n", 0), 0u) << top;
  Call(b, Rank("p53", 1, 0, 990, 0, 0));  // from 54th to 12th
  Call(b, Rank("late", 1, 0, 947, 0, 0));  // 55th: inside no top
  const std::string after = Call(a, List("p54", 0));
  EXPECT_EQ(after.rfind("1001|56!!1!0!946!0!0\n", 0), 0u) << after;
  EXPECT_NE(after.find("\n12!!1!0!990!0!0\n"), std::string::npos) << after;
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 50);
  EXPECT_EQ(Call(a, List("late", 0)).rfind("1001|55!!1!0!947!0!0\n", 0), 0u);
}

// The last place of a cached top (the leaderboard page's 50) held by an entry that
// ties with the next one: a new line of it retires every instance's copy of the top.
TEST_F(PgRedis, ANewLineAtTheTopsLastPlaceRetiresTheTopOnATie) {
  ServerInstance& a = Start();
  ServerInstance& b = Start();
  auto top50 = [&] {
    std::promise<std::optional<std::string>> answer;
    auto future = answer.get_future();
    a.GetStore().ReadRankList(RankQuery{PlayerKey("x"), LocalDay(LATE_EVENING), 0, 51},
                              [&answer](std::optional<std::string> p) { answer.set_value(std::move(p)); });
    return future.get().value_or("(failed)");
  };
  Call(b, Rank("x", 1, 0, 950, 0, 0));
  for (int p = 0; p < 55; ++p) {
    m_clock.Advance(10);
    Call(b, Rank("p" + std::to_string(p), 1, 0, 999 - p, 0, 0));  // p49 ties with x, later
  }
  const std::string before = top50();
  EXPECT_EQ(before.rfind("50!!1!0!950!0!0\n", 0), 0u) << before;
  EXPECT_NE(before.find("\n50!!1!0!950!0!0\n"), std::string::npos) << before;
  m_clock.Advance(10);
  Call(b, Rank("x", 7, 0, 5, 0, 0));  // worse: the entry stays, its line shows level 7
  const std::string after = top50();
  EXPECT_EQ(after.rfind("50!!7!0!950!0!0\n", 0), 0u) << after;
  EXPECT_NE(after.find("\n50!!7!0!950!0!0\n"), std::string::npos) << after;
}

// Values up to 2^53 - 1 are accepted; two that differ only in their last digit keep their order.
TEST_F(PgRedis, TheLargestValuesKeepTheirOrder) {
  ServerInstance& s = Start();
  Call(s, Rank("devA", 1, 0, 9007199254740990, 0, 9007199254740991));
  m_clock.Advance(1000);
  Call(s, Rank("devB", 1, 0, 9007199254740991, 0, 9007199254740990));
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|2!!1!0!9007199254740990!0!9007199254740991\n"
                                      "1!!1!0!9007199254740991!0!9007199254740990\n"
                                      "2!!1!0!9007199254740990!0!9007199254740991\n");
  EXPECT_EQ(Call(s, List("devA", 2)), "1001|1!!1!0!9007199254740990!0!9007199254740991\n"
                                      "1!!1!0!9007199254740990!0!9007199254740991\n"
                                      "2!!1!0!9007199254740991!0!9007199254740990\n");
}

// Redis restarted, or its scripts were flushed: the next read and write load them again.
TEST_F(PgRedis, ReadsAndWritesOutliveRedisForgettingItsScriptsOrItsClients) {
  ServerInstance& s = Start();
  Call(s, Rank("devA", 1, 0, 10, 0, 0));
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!!1!0!10!0!0\n1!!1!0!10!0!0\n");
  RedisConnection(m_redis).Command({"SCRIPT", "FLUSH"});
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!!1!0!10!0!0\n1!!1!0!10!0!0\n");
  RedisConnection(m_redis).Command({"SCRIPT", "FLUSH"});
  EXPECT_EQ(Call(s, Rank("devA", 1, 0, 20, 0, 0)), "1004|");
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!!1!0!20!0!0\n1!!1!0!20!0!0\n");
  // Connections the instance keeps for reads are closed under it: the next read still answers.
  RedisConnection(m_redis).Command({"CLIENT", "KILL", "TYPE", "normal"});
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!!1!0!20!0!0\n1!!1!0!20!0!0\n");
}

TEST_F(PgRedis, NamesAreUniqueByUnicodeAndARefusalLeavesNoPlayer) {
  ServerInstance& s = Start();
  EXPECT_EQ(Call(s, Name("devA", "Victim")), "1002|");
  EXPECT_EQ(Call(s, Name("devB", "\u03A3\u03A3")), "1002|");
  const std::pair<std::string, std::string> refused[] = {
      {"new1", "V\u0456ctim"}, {"new2", "victim"}, {"new3", "\u03C2\u03C2"}};
  for (const auto& [id, name] : refused) EXPECT_EQ(Call(s, Name(id, name)), "1003|") << name;
  EXPECT_EQ(Sql("SELECT count(*) FROM players"), 2);
  EXPECT_EQ(Call(s, Name("devA", "VICTIM")), "1002|");  // one's own name, new spelling
}

// Names queued together are stored together unless they bear on each other; the
// outcome is the one they would have one at a time, in the order they came.
TEST_F(PgRedis, NamesQueuedTogetherKeepTheirOneAtATimeOutcome) {
  ServerInstance& s = Start(1);
  EXPECT_EQ(Call(s, Name("devA", "Alpha")), "1002|");
  EXPECT_EQ(Call(s, Name("devE", "Echo")), "1002|");
  Store& store = s.GetStore();
  const struct {
    int nRound;
    const char* szPlayer;
    const char* szName;
    NameOutcome eExpected;
  } cases[] = {
      // Independent of each other: one transaction.
      {0, "devB", "echo", NameOutcome::e_TAKEN},
      {0, "newX", "ALPHA", NameOutcome::e_TAKEN},  // leaves no player
      {0, "devC", "Charlie", NameOutcome::e_ACCEPTED},
      {0, "devH", "Hotel", NameOutcome::e_ACCEPTED},
      // Bearing on each other: one at a time.
      {1, "devA", "ALPHA", NameOutcome::e_ACCEPTED},  // one's own name, new spelling
      {1, "devD", "Delta", NameOutcome::e_ACCEPTED},
      {1, "devG", "delta", NameOutcome::e_TAKEN},  // taken a moment ago in the same queue
      {1, "devE", "Foxtrot", NameOutcome::e_ACCEPTED},
      {1, "devF", "Echo", NameOutcome::e_ACCEPTED},  // freed by devE just before
  };
  std::vector<NameOutcome> outcomes(std::size(cases), NameOutcome::e_FAILED);
  for (int round = 0; round < 2; ++round) {
    std::mutex mutex;
    std::condition_variable cv;
    int outstanding = 0;
    auto done = [&] {
      std::lock_guard l(mutex);
      --outstanding;
      cv.notify_all();
    };
    // The writer is kept busy, so the names wait in the queue and go as one group.
    for (int i = 0; i < 3000; ++i) {
      std::lock_guard lock(mutex);
      ++outstanding;
      store.AddReport(ReportRow{PlayerKey("busy"), ReportKind::e_MONEY, 0, i, {}, LATE_EVENING}, [&](bool) { done(); });
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (cases[i].nRound != round) continue;
      std::lock_guard lock(mutex);
      ++outstanding;
      store.UpdateName(NameUpdate{PlayerKey(cases[i].szPlayer), *CheckRankingName(cases[i].szName), LATE_EVENING},
                       [&, i](NameOutcome o) {
                         outcomes[i] = o;
                         done();
                       });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return outstanding == 0; }));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(outcomes[i], cases[i].eExpected) << cases[i].szPlayer << " " << cases[i].szName;
  }
  EXPECT_EQ(Sql("SELECT count(*) FROM players WHERE player_key = '" + PlayerKey("newX") + "'"), 0);
  EXPECT_EQ(Sql("SELECT count(*) FROM players WHERE name IS NOT NULL"), 6);
  EXPECT_EQ(Sql("SELECT count(*) FROM players WHERE name = 'ALPHA'"), 1);
  Call(s, Rank("devF", 1, 0, 5, 0, 0));
  EXPECT_EQ(Call(s, List("devC", 0)), "1001|0!Charlie!0!0!0!0!0\n1!Echo!1!0!5!0!0\n");
}

// Many reads in flight at once share the instance's Redis links: each gets the reply
// to its own command, whether or not it carries the top.
TEST_F(PgRedis, ReadsInFlightTogetherEachGetTheirOwnLine) {
  ServerInstance& s = Start();
  constexpr int PLAYERS = 20;
  for (int p = 0; p < PLAYERS; ++p) Call(s, Rank("rp" + std::to_string(p), 1, 0, 100 * (p + 1), 0, 0));
  auto ownLine = [](int p) { return std::to_string(PLAYERS - p) + "!!1!0!" + std::to_string(100 * (p + 1)) + "!0!0\n"; };
  std::mutex mutex;
  std::condition_variable cv;
  int outstanding = 0;
  std::vector<std::string> wrong;
  constexpr int READS = 3000;
  for (int i = 0; i < READS; ++i) {
    const int p = i % PLAYERS;
    const std::size_t limit = i % 3 == 0 ? 1 : 50;
    {
      std::lock_guard lock(mutex);
      ++outstanding;
    }
    s.GetStore().ReadRankList(RankQuery{PlayerKey("rp" + std::to_string(p)), LocalDay(LATE_EVENING), 0, limit},
                              [&, p, limit](std::optional<std::string> payload) {
                                std::lock_guard lock(mutex);
                                const std::string expected = ownLine(p);
                                // The own line, then the whole top when asked for.
                                const std::size_t lines = limit == 1 ? 1 : PLAYERS + 1;
                                if (!payload || payload->rfind(expected, 0) != 0 ||
                                    static_cast<std::size_t>(std::count(payload->begin(), payload->end(), '\n')) != lines) {
                                  wrong.push_back(payload.value_or("(none)"));
                                }
                                --outstanding;
                                cv.notify_all();
                              });
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return outstanding == 0; }));
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, e.g. " << wrong.front();
}

// A Redis that stops answering: the read fails in bounded time (rather than the
// request waiting for ever), and reads answer again once Redis does.
TEST_F(PgRedis, AReadRedisLeavesUnansweredFailsAndTheNextOneAnswers) {
  ServerInstance& s = Start();
  Call(s, Rank("devA", 1, 0, 10, 0, 0));
  const RankQuery query{PlayerKey("devA"), LocalDay(LATE_EVENING), 0, 1};
  auto read = [&] {
    std::promise<std::optional<std::string>> answer;
    auto future = answer.get_future();
    s.GetStore().ReadRankList(query, [&answer](std::optional<std::string> p) { answer.set_value(std::move(p)); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return future.get();
  };
  EXPECT_EQ(read(), "1!!1!0!10!0!0\n");
  // Longer than the read and its second try wait (5 to 6 s each), shorter than the
  // two tries of the next read: that one is answered when Redis comes back.
  RedisConnection(m_redis).Command({"CLIENT", "PAUSE", "15000", "ALL"});
  EXPECT_EQ(read(), std::nullopt);
  EXPECT_EQ(read(), "1!!1!0!10!0!0\n");
}

// Large groups committed side by side on eight connections, every group touching
// the same players in its own order (results, reports and names): no write is refused.
TEST_F(PgRedis, OverlappingGroupsOnSeveralConnectionsAreAllStored) {
  ServerInstance& s = Start(8);
  Store& store = s.GetStore();
  constexpr int PLAYERS = 40;
  constexpr int WRITES = 12000;
  std::mutex mutex;
  std::condition_variable cv;
  int outstanding = 0;
  int failed = 0;
  auto done = [&](bool ok) {
    std::lock_guard lock(mutex);
    failed += ok ? 0 : 1;
    --outstanding;
    cv.notify_all();
  };
  std::vector<std::int64_t> best(PLAYERS, -1);
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  for (int i = 0; i < WRITES; ++i) {
    const int p = static_cast<int>(next() % PLAYERS);
    const std::string key = PlayerKey("dl" + std::to_string(p));
    {
      std::lock_guard lock(mutex);
      ++outstanding;
    }
    switch (i % 8) {
      case 0: {
        // Names move between players, so concurrent groups also contend for the name index.
        auto name = CheckRankingName("N" + std::to_string(next() % (PLAYERS / 2)));
        store.UpdateName(NameUpdate{key, *name, LATE_EVENING + i},
                         [&](NameOutcome o) { done(o != NameOutcome::e_FAILED); });
        break;
      }
      case 1:
      case 2: store.AddReport(ReportRow{key, ReportKind::e_MONEY, 0, i, {}, LATE_EVENING + i}, done); break;
      default: {
        RankUpdate u;
        u.strPlayer = key;
        u.nDay = LocalDay(LATE_EVENING);
        u.result.nLevel = 1;
        u.result.nValue = {static_cast<std::int64_t>(next() % 1000000), 1, 1};
        u.result.tAt = {LATE_EVENING + i, LATE_EVENING + i, LATE_EVENING + i};
        best[static_cast<std::size_t>(p)] = std::max(best[static_cast<std::size_t>(p)], u.result.nValue[0]);
        store.UpdateRank(std::move(u), done);
      }
    }
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(120), [&] { return outstanding == 0; }));
  EXPECT_EQ(failed, 0);
  lock.unlock();
  EXPECT_EQ(Sql("SELECT count(*) FROM reports WHERE kind = 1"), WRITES / 4);
  std::int64_t sum = 0;
  for (std::int64_t b : best) sum += std::max<std::int64_t>(b, 0);
  EXPECT_EQ(Sql("SELECT sum(score) FROM day_results"), sum);
}

TEST_F(PgRedis, BoardsChangeAtLocalMidnightAndSurviveALostRedis) {
  {
    ServerInstance& s = Start();
    Call(s, Name("devA", "Alpha"));
    Call(s, Rank("devA", 2, 1, 100, 3, 4));
    Call(s, Rank("devB", 2, 1, 200, 3, 4));
    EXPECT_EQ(Call(s, List("devA", 0)), "1001|2!Alpha!2!1!100!3!4\n1!!2!1!200!3!4\n2!Alpha!2!1!100!3!4\n");
    m_clock.Advance(3 * 1000000);
    EXPECT_EQ(Call(s, List("devA", 0)), "1001|0!Alpha!0!0!0!0!0\n");
    Call(s, Rank("devA", 2, 1, 5, 3, 4));
    m_servers.clear();
  }
  EXPECT_EQ(Sql("SELECT count(*) FROM day_results"), 3);
  // Redis lost everything (restarted without persistence): the next start refills today's board.
  RedisConnection(m_redis).Command({"FLUSHDB"});
  ServerInstance& s = Start();
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|1!Alpha!2!1!5!3!4\n1!Alpha!2!1!5!3!4\n");
}

// Redis holds the day only as an earlier server kept it (boards scored by the value
// alone, once with a member hash per board): it is made again from PostgreSQL, with
// no player on it twice, and the earlier keys go.
TEST_F(PgRedis, BoardsOfAnEarlierServerAreMadeAgain) {
  {
    ServerInstance& s = Start();
    Call(s, Rank("devA", 2, 1, 100, 3, 4));
    Call(s, Rank("devB", 2, 1, 200, 3, 4));
    m_servers.clear();
  }
  const std::string id = std::to_string(Sql("SELECT player_id FROM players WHERE player_key = '" + PlayerKey("devA") + "'"));
  RedisConnection redis(m_redis);
  // As the earlier server left the day: its own keys, with another member of devA's.
  redis.Pipeline({{"DEL", "gw:refilled:20261223", "gw:lines:20261223", "gw:rank:20261223:0", "gw:rank:20261223:1",
                   "gw:rank:20261223:2"},
                  {"SET", "gw:filled:20261223", "1"},
                  {"HSET", "gw:line:20261223", id, "1|00000000000000001|00000000000000001|00000000000000001|2!1!90!3!4"},
                  {"ZADD", "gw:board:20261223:0", "-90", "00000000000000001:" + id},
                  {"HSET", "gw:member:20261223:0", id, "00000000000000001:" + id}});
  ServerInstance& s = Start();
  EXPECT_EQ(Call(s, List("devA", 0)), "1001|2!!2!1!100!3!4\n1!!2!1!200!3!4\n2!!2!1!100!3!4\n");
  EXPECT_EQ(redis.Command({"ZCARD", "gw:rank:20261223:0"})->integer, 2);
  EXPECT_EQ(redis.Command({"EXISTS", "gw:line:20261223", "gw:board:20261223:0", "gw:member:20261223:0", "gw:filled:20261223"})
                ->integer,
            0);
}

TEST_F(PgRedis, NothingAcknowledgedIsLostWhenAnInstanceDiesUnderLoad) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gw-pg-process-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::mutex mutex;
  std::vector<std::pair<std::string, std::int64_t>> acked;
  std::vector<std::string> ranked;
  {
    // The killed process and the instance that checks the board afterwards must read
    // the same day board, so the process runs on this test's clock too.
    const fs::path clock = dir / "clock";
    std::ofstream(clock) << m_clock.NowMicros() / 1000000 << "\n";
    ServerProcess server(dir, {"--db", m_pg, "--redis", m_redis, "--pg-connections", "2", "--test-clock", clock.string()},
                         false);
    ASSERT_NE(server.Port(), 0) << server.Output();
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
      clients.emplace_back([&, c] {
        for (std::int64_t i = 0; !stop; ++i) {
          std::string id = "load" + std::to_string(c) + "-" + std::to_string(i);
          HttpResult r = i % 2 ? Get(server.Port(), "/gravewick/updateMoney.php?id=" + id + "&type=0&money=" +
                                                        std::to_string(i))
                               : Get(server.Port(), Rank(id, 1, 0, i + 1, 0, 0));
          if (r.nStatus == 0) break;
          std::lock_guard lock(mutex);
          if (r.strBody == "0|") acked.emplace_back(PlayerKey(id), i);
          if (r.strBody == "1004|") ranked.push_back(id);
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    server.Stop(SIGKILL);
    stop = true;
    for (auto& t : clients) t.join();
  }
  fs::remove_all(dir);
  ASSERT_GT(acked.size(), 20u);
  ASSERT_GT(ranked.size(), 20u);
  auto stored = StoredMoney();
  std::size_t lost = 0;
  for (const auto& a : acked) lost += stored.count(a) == 0 ? 1 : 0;
  EXPECT_EQ(lost, 0u) << "of " << acked.size() << " acknowledged";
  // Every acknowledged result is on the board another instance serves.
  ServerInstance& next = Start();
  for (const std::string& id : ranked) {
    ASSERT_NE(Call(next, List(id, 0)).rfind("1001|0!", 0), 0u) << id;
  }
}

}  // namespace
}  // namespace gw::server::test
