// The leaderboard site over real HTTP: the page, its files and the boards as JSON.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/leaderboard_api.h"
#include "server/player_key.h"
#include "server/web_front.h"
#include "server_fixture.h"

namespace gw::server::test {
namespace {

// A reply split at its first blank line. strHead begins with the status line and has no line end
// after its last header. A status of 0 means the bytes were too short or had no blank line.
struct RawReply {
  int nStatus = 0;
  std::string strHead;
  std::string strBody;
  // Searches a lowered copy, then cuts the value from strHead at the same offsets, so its case
  // survives. The leading line break in the key ties the match to the start of a line. For the
  // last header the inner find gives npos, and the huge length that results is clamped by substr
  // to the end. A missing header gives an empty string.
  std::string Header(const std::string& name) const {
    std::string lower = strHead;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string key = "\r\n" + name + ": ";
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto at = lower.find(key);
    if (at == std::string::npos) return {};
    auto from = at + key.size();
    return strHead.substr(from, strHead.find("\r\n", from) - from);
  }
};

class WebSite : public ServerFixture {
 protected:
  // Starts the server on first use, so a test must set m_options before its first request. Each
  // line in extra has to bring its own line end. Connection: close lets SendRaw return when the
  // server closes instead of waiting out its time.
  RawReply Fetch(const std::string& target, const std::string& extra = {}, const std::string& method = "GET") {
    if (!m_server) StartServer();
    std::string raw = SendRaw(m_server->Port(), method + " " + target + " HTTP/1.1\r\nHost: test\r\n" + extra +
                                                    "Connection: close\r\n\r\n");
    RawReply r;
    auto split = raw.find("\r\n\r\n");
    // "HTTP/1.1 " takes 9 characters and the status 3 more, so 12 is the least that the substr and
    // stoi below can work on.
    if (raw.size() < 12 || split == std::string::npos) return r;
    r.nStatus = std::stoi(raw.substr(9, 3));
    r.strHead = raw.substr(0, split);
    r.strBody = raw.substr(split + 4);
    return r;
  }
  // Parsing runs with exceptions off, so a body that is not JSON gives a discarded value instead
  // of throwing.
  nlohmann::json Board(const std::string& target) {
    RawReply r = Fetch(target);
    EXPECT_EQ(r.nStatus, 200) << target << " " << r.strBody;
    return nlohmann::json::parse(r.strBody, nullptr, false);
  }
  // Registers the name, unless it is empty, and then reports one result. The name sent with the
  // result is a decoy: the boards are expected to show the registered name or none. A failed
  // ASSERT leaves only this helper, and the calling test runs on.
  void Player(const std::string& id, const std::string& name, int level, int character, std::int64_t score,
              std::int64_t kill, std::int64_t time) {
    if (!name.empty()) {
      ASSERT_EQ(Call(Name(id, name)).strBody, "1002|");
    }
    ASSERT_EQ(Call(Rank(id, "ignored", level, character, score, kill, time)).strBody, "1004|");
  }
};

TEST_F(WebSite, PageAndFilesCarryTheirTypesAndAStrictPolicy) {
  struct Case {
    std::string target;
    std::string type;
    std::string needle;
  };
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", "<table id=\"board\">"},
      {"/leaderboard", "text/html; charset=utf-8", "/static/app.js"},
      {"/static/app.js", "text/javascript; charset=utf-8", "textContent"},
      {"/static/style.css", "text/css; charset=utf-8", "@media"},
      {"/static/face-0.svg", "image/svg+xml", "<svg"},
      {"/static/icon.svg", "image/svg+xml", "<svg"},
      {"/api/v1/boards/today", "application/json; charset=utf-8", "\"entries\""},
  };
  for (const Case& c : cases) {
    RawReply r = Fetch(c.target);
    EXPECT_EQ(r.nStatus, 200) << c.target;
    EXPECT_EQ(r.Header("Content-Type"), c.type) << c.target;
    EXPECT_NE(r.strBody.find(c.needle), std::string::npos) << c.target;
    EXPECT_EQ(r.Header("X-Content-Type-Options"), "nosniff") << c.target;
    const std::string csp = r.Header("Content-Security-Policy");
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << c.target;
    // Covers both 'unsafe-inline' and 'unsafe-eval'.
    EXPECT_EQ(csp.find("unsafe"), std::string::npos) << c.target;
    EXPECT_FALSE(r.Header("ETag").empty()) << c.target;
    EXPECT_NE(r.Header("Cache-Control"), "no-store") << c.target;
  }
  // The page has no inline script or style for the policy to forbid.
  const std::string page = Fetch("/").strBody;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("style="), std::string::npos);
  EXPECT_EQ(Fetch("/static/missing.js").nStatus, 404);
  // SendRaw does not normalise the path, so the dots reach the server as written.
  EXPECT_EQ(Fetch("/static/../server_app.cpp").nStatus, 404);
}

TEST_F(WebSite, AnUnchangedBodyIsAnsweredNotModified) {
  Player("dev1", "Alpha", 3, 1, 100, 5, 30);
  for (const char* target : {"/", "/static/app.js", "/api/v1/boards/today?type=1"}) {
    RawReply first = Fetch(target);
    const std::string tag = first.Header("ETag");
    ASSERT_FALSE(tag.empty()) << target;
    // The forms If-None-Match may take: the tag alone, a list holding it, its weak form and the
    // wildcard. The request with only a foreign tag, after this loop, must still get the full
    // body.
    for (const std::string& header : {tag, "\"other\", " + tag, "W/" + tag, std::string("*")}) {
      RawReply again = Fetch(target, "If-None-Match: " + header + "\r\n");
      EXPECT_EQ(again.nStatus, 304) << target << " " << header;
      EXPECT_EQ(again.strBody, "") << target;
      EXPECT_EQ(again.Header("ETag"), tag) << target;
    }
    EXPECT_EQ(Fetch(target, "If-None-Match: \"other\"\r\n").nStatus, 200) << target;
  }
  // HEAD tells the size without the body.
  RawReply head = Fetch("/", {}, "HEAD");
  EXPECT_EQ(head.nStatus, 200);
  EXPECT_EQ(head.strBody, "");
  EXPECT_NE(head.Header("Content-Length"), "0");
}

TEST_F(WebSite, BoardsListTheTopWithoutAnyPlayerIdentifier) {
  // 55 players: the board shows the best 50, best first, each by name only.
  for (int i = 1; i <= 55; ++i) {
    const std::string id = "secret-device-" + std::to_string(i);
    // Player i scores 1000 + i with 100 - i kills and a time of 10 * i, so score and time favour
    // player 55 while kills favour player 1. Even numbers register no name.
    Player(id, i % 2 ? "Runner " + std::to_string(i) : "", i % 100, i % 4, 1000 + i, 100 - i, 10 * i);
  }
  // First by score, but with 1 kill and a time of 1 it leads neither of the other lists. It also
  // carries a name outside ASCII through to the JSON.
  Player("secret-device-ko", "좀비사냥꾼", 12, 2, 5000, 1, 1);
  nlohmann::json score = Board("/api/v1/boards/today?type=0");
  ASSERT_EQ(score["entries"].size(), 50u);
  EXPECT_EQ(score["board"], "today");
  EXPECT_EQ(score["date"], "2026-12-23");
  EXPECT_EQ(score["list"], "score");
  EXPECT_EQ(score["entries"][0]["name"], "좀비사냥꾼");
  EXPECT_EQ(score["entries"][0]["character"], 2);
  // Player 55 has 1055 points, the best after 5000. Player 54 follows with 1054 and, being even,
  // has no name.
  EXPECT_EQ(score["entries"][1]["name"], "Runner 55");
  EXPECT_EQ(score["entries"][2]["name"], "");  // registered no name
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(score["entries"][i]["rank"], i + 1);
  nlohmann::json kills = Board("/api/v1/boards/today?type=1");
  EXPECT_EQ(kills["entries"][0]["kills"], 99);
  EXPECT_EQ(kills["entries"][0]["name"], "Runner 1");
  nlohmann::json time = Board("/api/v1/boards/today?type=2");
  EXPECT_EQ(time["entries"][0]["time"], 550);

  // Neither the identifiers nor anything derived from them.
  for (const char* target : {"/api/v1/boards/today?type=0", "/api/v1/boards/today?type=1", "/"}) {
    const std::string body = Fetch(target).strBody;
    // The first id is also the start of secret-device-10 to secret-device-19, so the plain search
    // catches those as well.
    for (const char* id : {"secret-device-1", "secret-device-ko"}) {
      EXPECT_EQ(body.find(id), std::string::npos) << target;
      EXPECT_EQ(body.find(PlayerKey(id)), std::string::npos) << target;
      EXPECT_EQ(body.find(LogHash(id)), std::string::npos) << target;
    }
  }
  for (const auto& entry : score["entries"]) {
    // An exact count, so that a field added to the entries fails here even if its name looks
    // harmless.
    EXPECT_EQ(entry.size(), 7u);  // rank, name, level, character and the three figures
  }
}

TEST_F(WebSite, YesterdayIsTheBoardOfTheDayBefore) {
  Player("dev1", "Early", 1, 0, 700, 7, 70);
  // The order of calls matters: the first result has to be reported before the clock moves and the
  // second after it, so that each board holds exactly one of them.
  m_clock.Advance(3'000'000);  // midnight passes: 2026-12-24
  Player("dev2", "Late", 2, 1, 300, 3, 30);
  nlohmann::json today = Board("/api/v1/boards/today");
  ASSERT_EQ(today["entries"].size(), 1u);
  EXPECT_EQ(today["entries"][0]["name"], "Late");
  EXPECT_EQ(today["date"], "2026-12-24");
  nlohmann::json yesterday = Board("/api/v1/boards/yesterday?type=1");
  ASSERT_EQ(yesterday["entries"].size(), 1u);
  EXPECT_EQ(yesterday["entries"][0]["name"], "Early");
  EXPECT_EQ(yesterday["date"], "2026-12-23");
  EXPECT_EQ(yesterday["board"], "yesterday");
}

TEST_F(WebSite, BadBoardRequestsGetAJsonError) {
  struct Case {
    std::string target;
    int status;
  };
  // An unknown board is 404, a bad query on a known board 400. "1x" catches a number parser that
  // stops at the first non-digit, and %zz is a broken escape.
  const Case cases[] = {
      {"/api/v1/boards/tomorrow", 404},         {"/api/v1/boards/", 404},
      {"/api/v1/boards/today?type=3", 400},     {"/api/v1/boards/today?type=-1", 400},
      {"/api/v1/boards/today?type=1x", 400},    {"/api/v1/boards/today?id=dev1", 400},
      {"/api/v1/boards/today?type=%zz", 400},
  };
  for (const Case& c : cases) {
    RawReply r = Fetch(c.target);
    EXPECT_EQ(r.nStatus, c.status) << c.target;
    EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=utf-8") << c.target;
    EXPECT_FALSE(nlohmann::json::parse(r.strBody, nullptr, false).is_discarded()) << c.target;
  }
}

TEST_F(WebSite, TheSiteSharesTheAddressRateLimit) {
  // Set before the first Fetch, which starts the server with these options.
  m_options.service.fIpRate = 1;
  m_options.service.fIpBurst = 3;
  int refused = 0;
  for (int i = 0; i < 6; ++i) refused += Fetch("/api/v1/boards/today").nStatus == 429;
  // The burst of 3 lets the first three of the six requests through. The game's own URL is then
  // refused too, since it draws on the same allowance.
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(Call("/gravewick/checkversionurl.php?device=android").nStatus, 429);
}

TEST(BoardJson, ParsesTheBoardLinesAndDropsTheOwnLine) {
  // Seven fields to a line, split by '!'. The line of rank 0 is the player's own, "3!broken" has
  // too few fields, and the last has all seven but no closing newline, so it counts as cut off.
  // Ranks 1 and 2 remain.
  const std::string payload = "0!!0!0!0!0!0\n1!A&B!3!1!100!5!30\n2!!1!9!50!2!10\n3!broken\n4!cut!1!1!1!1!1";
  auto j = nlohmann::json::parse(BoardJsonText(BoardDay::e_YESTERDAY, 20270101, 2, payload));
  ASSERT_EQ(j["entries"].size(), 2u);
  EXPECT_EQ(j["entries"][0]["name"], "A&B");
  EXPECT_EQ(j["entries"][1]["character"], 9);  // shown without a face by the page
  EXPECT_EQ(j["date"], "2027-01-01");
  EXPECT_EQ(j["list"], "time");
}

TEST(BoardJson, DayBeforeCrossesMonthsYearsAndLeapDays) {
  const std::pair<int, int> cases[] = {
      {20261224, 20261223}, {20270101, 20261231}, {20240301, 20240229}, {20230301, 20230228}, {20261001, 20260930}};
  // Days are numbers in the form yyyymmdd, so plain subtraction would do for the first pair only:
  // 20270101 - 1 is 20270100, not a date. 2024 and 2023 differ in having a 29 February.
  for (auto [day, before] : cases) EXPECT_EQ(DayBefore(day), before) << day;
}

TEST(BoardJson, IfNoneMatchLists) {
  EXPECT_TRUE(ETagMatches("\"a\"", "\"a\""));
  EXPECT_TRUE(ETagMatches(" \"b\" ,\t\"a\"", "\"a\""));
  EXPECT_TRUE(ETagMatches("W/\"a\"", "\"a\""));
  // Tags are compared whole, so a longer one with the same beginning is no match.
  EXPECT_FALSE(ETagMatches("\"ab\"", "\"a\""));
  EXPECT_FALSE(ETagMatches("", "\"a\""));
}

}  // namespace
}  // namespace gw::server::test
