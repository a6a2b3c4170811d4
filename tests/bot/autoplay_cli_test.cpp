/*
 * Checks both ends of an autoplay run without playing a game: command-line choices becoming a
 * GameRequest, and a GameOutcome becoming the JSON result line. The first test feeds a table to
 * CheckAutoplayRequest, which returns an empty string when it accepts and otherwise the problem.
 * The second fills a request and an outcome by hand, so each value expected in the JSON can be
 * traced to its source.
 */
#include "bot/autoplay_cli.h"

#include <gtest/gtest.h>

namespace gw::bot {
namespace {

TEST(AutoplayRequest, CommandLineChoicesAreCheckedBeforeAnyGame) {
  struct Case {
    const char* mode;
    int day;
    bool night;
    bool ok;
    PlayMode eMode;
    int nDay;
  };
  const Case cases[] = {
      {"story", 1, false, true, PlayMode::Story, 1},
      {"story", 25, true, true, PlayMode::Story, 25},
      {"infinity", 7, false, true, PlayMode::Infinity, 1},  // the day of a story game only
      {"rank", 1, false, true, PlayMode::Rank, 1},
      {"story", 0, false, false, PlayMode::Story, 0},
      {"story", 26, false, false, PlayMode::Story, 0},
      {"infinity", 1, true, false, PlayMode::Infinity, 0},  // nights are story days
      {"Story", 1, false, false, PlayMode::Story, 0},
      {"", 1, false, false, PlayMode::Story, 0},
  };
  for (const Case& c : cases) {
    GameRequest request;
    const std::string problem = CheckAutoplayRequest(c.mode, c.day, c.night, request);
    EXPECT_EQ(problem.empty(), c.ok) << c.mode << " day " << c.day << ": " << problem;
    // A refused choice promises nothing about the request, so eMode and nDay in the refused rows
    // are never compared.
    if (c.ok) {
      EXPECT_EQ(request.eMode, c.eMode) << c.mode;
      EXPECT_EQ(request.nDay, c.nDay) << c.mode;
      EXPECT_EQ(request.bNight, c.night) << c.mode;
    }
  }
}

TEST(AutoplayRequest, ResultLineNamesWhatWasPlayed) {
  GameRequest request;
  request.eMode = PlayMode::Story;
  request.nDay = 12;
  request.bNight = true;
  GameOutcome outcome;
  outcome.strOutcome = "died";
  outcome.nKills = 4;
  const nlohmann::json j = AutoplayResultJson(outcome, request, 99);
  for (const char* key : {"outcome", "stars", "score", "kills", "time", "gold", "free_cash", "exp"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  EXPECT_EQ(j["mode"], "story");
  EXPECT_EQ(j["day"], 12);
  EXPECT_EQ(j["night"], true);
  EXPECT_EQ(j["seed"], 99);
  EXPECT_EQ(j["kills"], 4);
  // No strDetail was set above, and the key is then left out altogether.
  EXPECT_FALSE(j.contains("detail"));
}

}  // namespace
}  // namespace gw::bot
