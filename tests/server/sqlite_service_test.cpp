// The service end to end over HTTP on a real SQLite file.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "server/player_key.h"
#include "server_fixture.h"

namespace gw::server::test {
namespace {

using SqliteService = ServerFixture;

TEST_F(SqliteService, EveryPathAnswersInTheGameReplyFormat) {
  struct Case {
    std::string target;
    std::string body;
  };
  const Case cases[] = {
      {"/gravewick/loginAccount.php?id=dev1&ver=1.0.0&device=android", "0|"},
      {"/gravewick/loginAccount.php?id=dev1&ver=1.2&device=android", "0|"},
      {"/gravewick/loginAccount.php?id=dev1&ver=0.9.9&device=android", "0|999"},
      {"/gravewick/checkversionurl.php?device=android", "0|https://store.test/gravewick"},
      {Rank("dev1", "", 3, 1, 100, 5, 30), "1004|"},
      {Name("dev1", "Night Owl"), "1002|"},
      {"/gravewick/updateMoney.php?id=dev1&type=2&money=-50", "0|"},
      {"/gravewick/updateMoney.php?id=dev1&type=1&money=-70", "0|"},
      {"/gravewick/updateStage.php?id=dev1&type=1&stage=4", "0|"},
      {"/gravewick/characterselect.php?id=dev1&type=2", "0|"},
      {"/gravewick/insertCharacter.php?id=dev1&type=3", "0|"},
      {"/gravewick/updateAttendance.php?id=dev1", "0|"},
      {"/gravewick/updateADS.php?id=dev1&type=9", "0|"},
      {"/gravewick/updateinterADS.php?id=dev1", "0|"},
      {List("dev1", 0), "1001|1!Night Owl!3!1!100!5!30\n1!Night Owl!3!1!100!5!30\n"},
  };
  for (const Case& c : cases) {
    HttpResult r = Call(c.target);
    EXPECT_EQ(r.nStatus, 200) << c.target;
    EXPECT_EQ(r.strBody, c.body) << c.target;
  }
  // One row per report, with what was sent and when.
  EXPECT_EQ(Query("SELECT count(*) FROM players"), 1);
  EXPECT_EQ(Query("SELECT count(*) FROM reports WHERE kind = 0"), 3);
  EXPECT_EQ(Query("SELECT value FROM reports WHERE kind = 1 AND type = 1"), -70);
  EXPECT_EQ(Query("SELECT value FROM reports WHERE kind = 2 AND type = 1"), 4);
  EXPECT_EQ(Query("SELECT type FROM reports WHERE kind = 3"), 2);
  EXPECT_EQ(Query("SELECT type FROM reports WHERE kind = 4"), 3);
  EXPECT_EQ(Query("SELECT count(*) FROM reports WHERE kind IN (5, 7)"), 2);
  EXPECT_EQ(Query("SELECT type FROM reports WHERE kind = 6"), 9);
  EXPECT_EQ(Query("SELECT min(at) FROM reports"), LATE_EVENING);
  // The device identifier itself is nowhere in the file.
  EXPECT_EQ(Query("SELECT count(*) FROM players WHERE player_key = 'dev1'"), 0);
}

TEST_F(SqliteService, InvalidAndHostileRequestsAreRefusedAndStoreNothing) {
  const std::string longId(129, 'a');
  const std::string cases[] = {
      "/gravewick/updateMoney.php?id=dev1&type=0",
      "/gravewick/updateMoney.php?id=dev1&type=0&money=5&money=6",
      "/gravewick/updateMoney.php?id=dev1&id=dev2&type=0&money=5",
      "/gravewick/updateMoney.php?id=dev1&type=0&money=5&debug=1",
      "/gravewick/updateMoney.php?id=dev1&type=0&money=5%3B%20DROP%20TABLE%20reports",
      "/gravewick/updateMoney.php?id=dev1&type=0&money=1e9",
      "/gravewick/updateMoney.php?id=dev1&type=3&money=5",
      "/gravewick/updateMoney.php?id=" + longId + "&type=0&money=5",
      "/gravewick/updateMoney.php?id=dev%0A1&type=0&money=5",
      "/gravewick/updateMoney.php?id=dev%001&type=0&money=5",
      "/gravewick/updateMoney.php?id=dev1&type=0&money=%zz",
      "/gravewick/updateStage.php?id=dev1&type=0&stage=-1",
      "/gravewick/updateRank.php?id=dev1&name=a&level=1&type=0&score=9007199254740992&kill=0&time=0",
      "/gravewick/updateRank.php?id=dev1&name=" + std::string(65, 'n') + "&level=1&type=0&score=1&kill=0&time=0",
      "/gravewick/updateRank.php?id=dev1&name=a%0Ab&level=1&type=0&score=1&kill=0&time=0",
      "/gravewick/updateRank.php?id=dev1&name=a%7Fb&level=1&type=0&score=1&kill=0&time=0",
      "/gravewick/readRankList.php?id=dev1&option=01x",
      "/gravewick/updateName.php?id=dev1",
      "/gravewick/loginAccount.php?id=dev1&ver=1.0.0",
      "/gravewick/updateAttendance.php",
  };
  for (const std::string& target : cases) {
    HttpResult r = Call(target);
    EXPECT_EQ(r.nStatus, 400) << target;
    // The game reads a reply's id before the first "|"; "error" is no number, so it drops the reply.
    EXPECT_EQ(r.strBody.rfind("error|", 0), 0u) << target;
  }
  for (const char* target : {"/gravewick/unknown.php?id=dev1", "/gravewick/", "/index.php", "/gravewick/updateMoney"}) {
    EXPECT_EQ(Call(target).nStatus, 404) << target;
  }
  EXPECT_EQ(Query("SELECT count(*) FROM players"), 0);
  EXPECT_EQ(Query("SELECT count(*) FROM reports"), 0);
  EXPECT_EQ(Query("SELECT count(*) FROM day_results"), 0);
}

TEST_F(SqliteService, SqlTextInsideValuesIsJustText) {
  const std::string id = Encode("x');DELETE/**/FROM/**/players;--");
  EXPECT_EQ(Call("/gravewick/updateAttendance.php?id=" + id).strBody, "0|");
  EXPECT_EQ(Call("/gravewick/updateAttendance.php?id=dev2").strBody, "0|");
  EXPECT_EQ(Call(Name("dev2", "a'); DROP TABLE players;--")).strBody, "1003|");
  EXPECT_EQ(Query("SELECT count(*) FROM players"), 2);
  EXPECT_EQ(Query("SELECT count(*) FROM reports"), 2);
}

TEST_F(SqliteService, NamesAreUniqueWithoutRegardToCaseAndRefusedWhenTheyWouldBreakTheBoard) {
  struct Step {
    std::string id;
    std::string name;
    std::string body;
  };
  const Step steps[] = {
      {"devA", "Zombie Kid", "1002|"},
      {"devB", "zOMBIE kID", "1003|"},  // taken by devA
      {"devA", "ZOMBIE KID", "1002|"},  // one's own name, new spelling
      {"devB", "Bang!", "1003|"},
      {"devB", "pipe|name", "1003|"},
      {"devB", "two\nlines", "1003|"},
      {"devB", "bad\xC3(utf8", "1003|"},
      {"devB", "x", "1003|"},
      {"devB", "좀비 헌터", "1002|"},
      {"devA", "Renamed", "1002|"},
      {"devB", "zombie kid", "1002|"},  // free again once devA moved on
      // Unique by Unicode: full case folding and names that merely look alike.
      {"devC", "Victim", "1002|"},
      {"devNew1", "V\u0456ctim", "1003|"},  // Cyrillic i
      {"devNew2", "VICTIM", "1003|"},
      {"devD", "\u03A3\u03A3", "1002|"},   // capital sigmas
      {"devNew3", "\u03C2\u03C2", "1003|"},  // final sigmas
      {"devE", "\u212Aelvin", "1002|"},  // Kelvin sign
      {"devNew4", "kelvin", "1003|"},
  };
  for (const Step& s : steps) EXPECT_EQ(Call(Name(s.id, s.name)).strBody, s.body) << s.name;
  EXPECT_EQ(Query("SELECT count(*) FROM players WHERE name = 'zombie kid'"), 1);
  // A player first seen with a taken name leaves nothing behind.
  EXPECT_EQ(Query("SELECT count(*) FROM players"), 5);
  EXPECT_EQ(Query("SELECT count(*) FROM reports WHERE kind = 8"), 8);  // one per accepted name
  // Still unique after the boards and names are rebuilt from the file.
  Restart();
  EXPECT_EQ(Call(Name("devA", "ZOMBIE kid")).strBody, "1003|");
  EXPECT_EQ(Call(Name("devC", "renamed")).strBody, "1003|");
}

// A file from the server before names followed Unicode: keys are computed again at
// start, and of two names that now count as one the first registered keeps it.
TEST_F(SqliteService, OlderFilesGetUnicodeNameKeys) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "gravewick.db").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE schema_version(version INTEGER NOT NULL); INSERT INTO schema_version VALUES(1);"
        "CREATE TABLE players(player_id INTEGER PRIMARY KEY, player_key TEXT NOT NULL UNIQUE, name TEXT,"
        " name_key TEXT UNIQUE, created_at INTEGER NOT NULL);"
        "CREATE TABLE reports(report_id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, kind INTEGER NOT NULL,"
        " type INTEGER NOT NULL, value INTEGER NOT NULL, detail TEXT, at INTEGER NOT NULL);"
        "CREATE TABLE day_results(day INTEGER NOT NULL, player_id INTEGER NOT NULL, level INTEGER NOT NULL,"
        " character INTEGER NOT NULL, score INTEGER NOT NULL, score_at INTEGER NOT NULL, kill INTEGER NOT NULL,"
        " kill_at INTEGER NOT NULL, time INTEGER NOT NULL, time_at INTEGER NOT NULL,"
        " PRIMARY KEY(day, player_id)) WITHOUT ROWID;"
        "INSERT INTO players VALUES(1, '" + PlayerKey("devA") + "', 'Victim', 'victim', 1);"
        "INSERT INTO players VALUES(2, '" + PlayerKey("devB") + "', 'V\u0456ctim', 'v\u0456ctim', 2);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  EXPECT_EQ(Call(Name("devC", "VICTIM")).strBody, "1003|");
  EXPECT_EQ(Query("SELECT max(version) FROM schema_version"), 2);
  EXPECT_EQ(Query("SELECT count(*) FROM players WHERE name_key IS NULL"), 1);
  EXPECT_EQ(Query("SELECT count(*) FROM players WHERE name IS NOT NULL"), 2);  // both still shown
  // The name without a key is loaded and shown, at start and after a restart.
  const std::string unkeyed = "1001|0!V\u0456ctim!0!0!0!0!0\n";
  EXPECT_EQ(Call(List("devB", 0)).strBody.substr(0, unkeyed.size()), unkeyed);
  Restart();
  EXPECT_EQ(Call(List("devB", 0)).strBody.substr(0, unkeyed.size()), unkeyed);
  EXPECT_EQ(Call(Name("devC", "VICTIM")).strBody, "1003|");
  EXPECT_EQ(Call(Name("devB", "Other")).strBody, "1002|");
  EXPECT_EQ(Call(Name("devA", "victim")).strBody, "1002|");
}

TEST_F(SqliteService, ABetterResultInTheSameClockTickMovesThePlayerUp) {
  Call(Rank("devA", "", 1, 0, 100, 0, 0));
  Call(Rank("devB", "", 1, 0, 150, 0, 0));
  // No clock step: devA's better result carries the same time as its first one.
  Call(Rank("devA", "", 1, 0, 200, 0, 0));
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|1!!1!0!200!0!0\n1!!1!0!200!0!0\n2!!1!0!150!0!0\n");
}

TEST_F(SqliteService, BoardShowsOwnStandingFirstThenTheTopWithTiesToTheEarlierResult) {
  Call(Name("devA", "Alpha"));
  Call(Name("devB", "Bravo"));
  Call(Name("devC", "Charlie"));
  Call(Rank("devA", "", 5, 0, 300, 10, 50));
  m_clock.Advance(1000);
  Call(Rank("devB", "", 6, 1, 500, 10, 40));
  m_clock.Advance(1000);
  Call(Rank("devC", "", 7, 2, 300, 30, 40));  // ties devA on score, later
  // The name sent with a result is not what the board shows: only a registered name is.
  Call(Rank("devD", "Alpha", 1, 3, 1, 1, 1));

  EXPECT_EQ(Call(List("devC", 0)).strBody,
            "1001|3!Charlie!7!2!300!30!40\n"
            "1!Bravo!6!1!500!10!40\n2!Alpha!5!0!300!10!50\n3!Charlie!7!2!300!30!40\n4!!1!3!1!1!1\n");
  EXPECT_EQ(Call(List("devA", 1)).strBody,
            "1001|2!Alpha!5!0!300!10!50\n"
            "1!Charlie!7!2!300!30!40\n2!Alpha!5!0!300!10!50\n3!Bravo!6!1!500!10!40\n4!!1!3!1!1!1\n");
  EXPECT_EQ(Call(List("devB", 2)).strBody.substr(0, 30), "1001|2!Bravo!6!1!500!10!40\n1!A");
  // No result today: an own line with rank 0 and zeros, still under the registered name.
  Call(Name("devE", "Echo"));
  EXPECT_EQ(Call(List("devE", 0)).strBody.substr(0, 22), "1001|0!Echo!0!0!0!0!0\n");
  EXPECT_EQ(Call(List("nobody", 0)).strBody.substr(0, 17), "1001|0!!0!0!0!0!0");
}

TEST_F(SqliteService, TheNextListingShowsEveryCommittedChange) {
  Call(Name("devA", "Alpha"));
  Call(Rank("devA", "", 1, 0, 100, 1, 1));
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|1!Alpha!1!0!100!1!1\n1!Alpha!1!0!100!1!1\n");
  Call(Name("devA", "Omega"));
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|1!Omega!1!0!100!1!1\n1!Omega!1!0!100!1!1\n");
  Call(Rank("devB", "", 2, 0, 200, 1, 1));
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|2!Omega!1!0!100!1!1\n1!!2!0!200!1!1\n2!Omega!1!0!100!1!1\n");
}

TEST_F(SqliteService, StoresTheBestOfTheDayPerType) {
  Call(Rank("devA", "", 5, 0, 300, 10, 50));
  m_clock.Advance(1000);
  Call(Rank("devB", "", 5, 0, 200, 10, 50));  // equal kills and time, but later
  m_clock.Advance(1000);
  Call(Rank("devA", "", 6, 1, 100, 40, 50));  // worse score, better kills, same time
  EXPECT_EQ(Call(List("devA", 0)).strBody.substr(0, 24), "1001|1!!6!1!300!40!50\n1!");
  // devA's time of 50 was reached first, so a resend of 50 keeps devA ahead of devB.
  EXPECT_EQ(Call(List("devB", 2)).strBody, "1001|2!!5!0!200!10!50\n1!!6!1!300!40!50\n2!!5!0!200!10!50\n");
  EXPECT_EQ(Query("SELECT count(*) FROM day_results"), 2);
}

TEST_F(SqliteService, ListHasAtMostFiftyLinesEachEndingInANewline) {
  for (int i = 0; i < 60; ++i) Call(Rank("dev" + std::to_string(i), "", 1, 0, i, 0, 0));
  std::string body = Call(List("dev3", 0)).strBody;
  ASSERT_EQ(body.rfind("1001|", 0), 0u);
  std::string list = body.substr(5);
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 50);
  EXPECT_EQ(list.back(), '\n');
  EXPECT_EQ(list.substr(0, list.find('\n')), "57!!1!0!3!0!0");
  EXPECT_NE(list.find("\n49!!1!0!11!0!0\n"), std::string::npos);
  EXPECT_EQ(list.find("50!!"), std::string::npos);
}

TEST_F(SqliteService, BoardsBelongToTheLocalCalendarDay) {
  Call(Rank("devA", "", 1, 0, 100, 1, 1));
  EXPECT_EQ(Call(List("devA", 0)).strBody.substr(0, 22), "1001|1!!1!0!100!1!1\n1!");
  m_clock.Advance(3 * 1000000);  // 00:00:01 the next day
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|0!!0!0!0!0!0\n");
  Call(Rank("devA", "", 1, 0, 20, 1, 1));  // a lower score is today's best all the same
  EXPECT_EQ(Call(List("devA", 0)).strBody, "1001|1!!1!0!20!1!1\n1!!1!0!20!1!1\n");
  EXPECT_EQ(Query("SELECT count(*) FROM day_results"), 2);
  EXPECT_EQ(Query("SELECT score FROM day_results WHERE day = 20261223"), 100);

  // A zone east of UTC is already on the 24th at 23:59:58 UTC.
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  EXPECT_EQ(LocalDay(LATE_EVENING), 20261224);
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST_F(SqliteService, EverythingAcknowledgedSurvivesARestart) {
  Call(Name("devA", "Alpha"));
  Call(Rank("devA", "", 9, 3, 700, 70, 77));
  Call(Rank("devB", "", 2, 1, 800, 1, 1));
  Call("/gravewick/updateMoney.php?id=devA&type=0&money=500");
  const std::string before = Call(List("devA", 0)).strBody;
  Restart();
  EXPECT_EQ(Call(List("devA", 0)).strBody, before);
  EXPECT_EQ(before, "1001|2!Alpha!9!3!700!70!77\n1!!2!1!800!1!1\n2!Alpha!9!3!700!70!77\n");
  EXPECT_EQ(Query("SELECT count(*) FROM reports WHERE kind = 1"), 1);
  // A lower result after the restart still does not lower the stored best.
  Call(Rank("devA", "", 9, 3, 10, 10, 10));
  EXPECT_EQ(Call(List("devA", 0)).strBody, before);
}

TEST_F(SqliteService, OperatorsSeeHealthAndMetricsWithoutDeviceIdentifiers) {
  Call("/gravewick/updateAttendance.php?id=secret-device-123");
  Call("/gravewick/updateAttendance.php?id=x&bogus=1");
  HttpResult health = Call("/healthz");
  EXPECT_EQ(health.nStatus, 200);
  EXPECT_EQ(health.strBody, "ok\n");
  std::string metrics = Call("/metrics").strBody;
  EXPECT_NE(metrics.find("gravewick_requests_total{path=\"updateAttendance\",status=\"200\"} 1\n"), std::string::npos);
  EXPECT_NE(metrics.find("gravewick_requests_total{path=\"updateAttendance\",status=\"400\"} 1\n"), std::string::npos);
  EXPECT_NE(metrics.find("gravewick_request_duration_seconds_count{path=\"updateAttendance\"} 2\n"),
            std::string::npos);
  EXPECT_NE(metrics.find("gravewick_write_queue_depth 0\n"), std::string::npos);
  EXPECT_EQ(metrics.find("secret-device"), std::string::npos);
}

// Every line whole, in the format log readers parse: local time with its offset, then the fields.
void ExpectWholeAccessLines(const std::string& log) {
  const std::regex line(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d access remote=127\.0\.0\.1 method=GET )"
      R"(path="[^"]*" status=\d+ bytes=\d+ us=\d+ player=([0-9a-f]+|-))");
  std::istringstream lines(log);
  for (std::string one; std::getline(lines, one);) EXPECT_TRUE(std::regex_match(one, line)) << one;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SqliteService, AccessLogCarriesAShortHashAndEscapedText) {
  m_options.strAccessLog = (m_dir / "access.log").string();
  Call("/gravewick/updateAttendance.php?id=secret-device-123");
  Call("/gravewick/bad%0Apath\xc3\xa9\".php?id=secret-device-123");
  Call("/gravewick/updateAttendance.php%3Fid=secret-device-123");  // an encoded '?'
  Call("/gravewick/bad\xff\xfe.php");                             // not UTF-8
  m_server->Stop();
  std::ifstream in(m_dir / "access.log");
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
  ExpectWholeAccessLines(log);
  EXPECT_EQ(log.find("secret-device"), std::string::npos);
  EXPECT_NE(log.find("player=" + LogHash("secret-device-123")), std::string::npos);
  EXPECT_NE(log.find("path=\"/gravewick/bad%0Apath\\xc3\\xa9\\x22.php\" status=404"), std::string::npos) << log;
  EXPECT_NE(log.find("path=\"/gravewick/updateAttendance.php%3F...\" status=404"), std::string::npos) << log;
  EXPECT_NE(log.find("path=\"/gravewick/bad\\xff\\xfe.php\" status=404"), std::string::npos) << log;
}

// Request threads write their lines in batches: with several answering at once no line
// is cut into or lost, those still gathered at shutdown included.
TEST_F(SqliteService, AccessLogKeepsEveryLineOfBusyThreads) {
  m_options.strAccessLog = (m_dir / "access.log").string();
  m_options.nThreads = 4;
  StartServer();
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < 50; ++i) {
        if (Get(m_server->Port(), List("dev" + std::to_string(c), i % 3)).nStatus == 200) ++answered;
      }
    });
  }
  for (auto& t : clients) t.join();
  m_server->Stop();
  const std::string log = ReadFile(m_dir / "access.log");
  EXPECT_EQ(answered.load(), 200);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 200);
  ExpectWholeAccessLines(log);
}

TEST_F(SqliteService, RateLimitsAnswer429AndAreStricterOnNames) {
  m_options.service.fIdRate = 1;
  m_options.service.fIdBurst = 5;
  m_options.service.fNameRate = 0.01;
  m_options.service.fNameBurst = 2;
  int ok = 0;
  int limited = 0;
  for (int i = 0; i < 8; ++i) {
    int status = Call("/gravewick/updateAttendance.php?id=devA").nStatus;
    if (status == 200) ++ok;
    if (status == 429) ++limited;
  }
  EXPECT_EQ(ok, 5);
  EXPECT_EQ(limited, 3);
  EXPECT_EQ(Call("/gravewick/updateAttendance.php?id=devB").nStatus, 200);  // another player is not held up
  EXPECT_EQ(Call(Name("devC", "First")).strBody, "1002|");
  EXPECT_EQ(Call(Name("devC", "Second")).strBody, "1002|");
  HttpResult third = Call(Name("devC", "Third"));
  EXPECT_EQ(third.nStatus, 429);
  EXPECT_EQ(third.strBody.rfind("error|", 0), 0u);
  EXPECT_EQ(Query("SELECT count(*) FROM reports WHERE kind = 5"), 6);
}

}  // namespace
}  // namespace gw::server::test
