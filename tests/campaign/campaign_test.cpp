// Whole campaigns with stand-ins for the bot: the order of the story, the days that
// pass, the summary, the checks after every game, and what stops a campaign.

#include "bot/campaign.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "account/save_data.h"
#include "session/game_session.h"
#include "bot_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::bot::test {
namespace {

using Json = nlohmann::json;

// One campaign's output taken apart. nExit starts at -1, so a run that never returned cannot pass
// for success.
struct CampaignRun {
  int nExit = -1;
  std::vector<Json> games;
  Json summary;
  std::string text;
};

// Runs a campaign in a new folder that is gone when this returns, and parses every output line as
// JSON. The line with a "summary" key goes to summary, the rest to games in the order played.
CampaignRun Play(CampaignOptions options) {
  TempDir dir("run");
  options.strDataDir = dir.path().string();
  std::ostringstream out;
  CampaignRun run;
  run.nExit = RunCampaign(options, out);
  run.text = out.str();
  std::istringstream lines(run.text);
  for (std::string line; std::getline(lines, line);) {
    Json j = Json::parse(line);
    if (j.contains("summary")) run.summary = j;
    else run.games.push_back(j);
  }
  return run;
}

// A night is due whenever fewer nights than days are cleared; otherwise the next day is. So 3 days
// and 1 night lead to night 2, and 24 of each lead to day 25. Counts past 25 still mean the story
// is done.
TEST(StoryOrder, DaysAndNightsAlternateAsTheNightGateOpens) {
  struct Case {
    int days, nights;
    bool done;
    int day;
    bool night;
  };
  for (const Case& c : {Case{0, 0, false, 1, false}, Case{1, 0, false, 1, true}, Case{1, 1, false, 2, false},
                        Case{3, 1, false, 2, true}, Case{24, 24, false, 25, false}, Case{25, 24, false, 25, true},
                        Case{25, 25, true, 25, false}, Case{30, 30, true, 25, false}}) {
    SCOPED_TRACE(testing::Message() << c.days << " days, " << c.nights << " nights");
    const StoryStep step = NextStoryStep(c.days, c.nights);
    EXPECT_EQ(step.bDone, c.done);
    // Once the story is done the step's day and night mean nothing, so those rows leave them
    // unchecked.
    if (!c.done) {
      EXPECT_EQ(step.nDay, c.day);
      EXPECT_EQ(step.bNight, c.night);
    }
  }
}

// Covers the whole story with no losses, so every total in the summary has one exact value.
TEST(Campaign, AStandInThatWinsEveryGameFinishesTheStoryInFiftyGames) {
  CampaignOptions options;
  options.fnPlay = WinEveryGame;
  const CampaignRun run = Play(options);
  EXPECT_EQ(run.nExit, 0) << run.summary.dump();
  ASSERT_EQ(run.games.size(), 50u);
  for (std::size_t i = 0; i < run.games.size(); ++i) {
    const Json& g = run.games[i];
    EXPECT_EQ(g["game"], i + 1);
    // Games come in pairs, day then night: indexes 0 and 1 are day 1, indexes 48 and 49 are day
    // 25. Odd indexes are the nights.
    EXPECT_EQ(g["day"], i / 2 + 1);
    EXPECT_EQ(g["night"], i % 2 == 1);
    EXPECT_EQ(g["save"], "ok");
    EXPECT_FALSE(g["lobby"].contains("errors")) << g.dump();
  }
  // Index 48 is the 49th game, day 25 itself, with its night still to come.
  EXPECT_EQ(run.games[48]["outcome"], "ending");
  const Json& s = run.summary;
  EXPECT_EQ(s["games"], 50);
  EXPECT_EQ(s["wins"], 50);
  EXPECT_EQ(s["losses"], 0);
  EXPECT_EQ(s["days"], 25);
  EXPECT_EQ(s["nights"], 25);
  EXPECT_EQ(s["ending"], true);
  EXPECT_EQ(s["completed"], true);
  EXPECT_EQ(s["stopped"], "the story is done");
  // Five games a day: nine nights' sleep and a check-in on each of the ten mornings.
  EXPECT_EQ(s["days_slept"], 9);
  EXPECT_EQ(s["check_ins"], 10);
  EXPECT_EQ(s["violations"]["count"], 0) << s.dump();
  EXPECT_EQ(s["save_failures"], 0);
}

// Compares the full text of two runs. Each has a differently named folder, so a path or a real
// clock time in the output would break the match, as would state kept from the first run.
TEST(Campaign, TheSameSeedGivesTheSameRunAndAnEarlierRunLeavesNothingBehind) {
  CampaignOptions options;
  options.fnPlay = WinEveryGame;
  options.nMaxGames = 12;
  options.nSeed = 7;
  const CampaignRun first = Play(options);
  const CampaignRun second = Play(options);
  EXPECT_EQ(first.nExit, 0) << first.summary.dump();
  EXPECT_EQ(first.text, second.text);
}

TEST(Campaign, StopsWhenTheSameGameIsLostTooOftenAndSaysWhich) {
  CampaignOptions options;
  // Days 1 and 2 are won with their nights, then day 3 is lost four times. That leaves 2 days and
  // 4 losses in the summary.
  options.fnPlay = LoseDay(3);
  options.nMaxTries = 4;
  const CampaignRun run = Play(options);
  EXPECT_EQ(run.nExit, 1);
  EXPECT_EQ(run.summary["stopped"], "day 3 was lost 4 times in a row (last: died)");
  EXPECT_EQ(run.summary["days"], 2);
  EXPECT_EQ(run.summary["losses"], 4);
  EXPECT_EQ(run.summary["completed"], false);
}

TEST(Campaign, StopsWhenTheBotIsRefusedAndPassesOnTheReason) {
  CampaignOptions options;
  // Returns without touching the account, so the campaign asks for day 1 again each time.
  options.fnPlay = [](DriverSession&, const GameRequest&) {
    GameOutcome outcome;
    outcome.strOutcome = "refused";
    outcome.strDetail = "the bot cannot play yet";
    return outcome;
  };
  const CampaignRun run = Play(options);
  EXPECT_EQ(run.nExit, 1);
  // nMaxTries is left at its default here, and the third refusal ends the run.
  EXPECT_EQ(run.games.size(), 3u);
  EXPECT_EQ(run.summary["refused"], 3);
  EXPECT_EQ(run.summary["stopped"], "day 1 was refused 3 times: the bot cannot play yet");
}

// Stand-ins that win but break one rule on the way; each must be caught and fail the run.
TEST(Campaign, CatchesWhatAGameBreaks) {
  using Fault = std::function<void(DriverSession&)>;
  // The fault gets the live session and may damage the account, the world or the save file. The
  // reported text must match the check's wording, as it is searched for literally.
  struct Case {
    const char* name;
    Fault fault;
    const char* reported;  // in the summary's first violations or a game's save result
  };
  const Case cases[] = {
      {"gold above its cap",
       [](DriverSession& s) { s.game().Data().GetAccount().m_strGold = Account::EncodeAmount(1000001); },
       "gold is 1000001"},
      {"free cash above its cap",
       [](DriverSession& s) { s.game().Data().GetAccount().m_strFreeCash = Account::EncodeAmount(80001); },
       "free cash is 80001"},
      {"negative stamina", [](DriverSession& s) { s.game().Data().GetAccount().m_nStamina = -1; },
       "m_nStamina is -1"},
      {"negative kill counter", [](DriverSession& s) { s.game().Data().m_nKillZombie = -3; },
       "DataManager.m_nKillZombie is -3"},
      {"an addition left unsorted",
       [](DriverSession& s) {
         // Overwrites the first weapon in place, so the list keeps its length. The order breaks
         // only if a weapon with a smaller id follows, which relies on what a new account owns.
         auto& weapons = s.game().Data().GetAccount().m_InventoryWeapons;
         weapons[0] = InventoryWeapons{2501, 1, false, true, 0, 10, 0, 0};
       },
       "m_InventoryWeapons is not sorted by id"},
      {"an object carried into the lobby",
       [](DriverSession& session) { session.world().CreateGameObject("Stray")->DontDestroyOnLoad(); },
       "Stray x1"},
      {"a damaged save file",
       [](DriverSession&) { std::ofstream(SaveData::pathForDocumentsFile("gwk.bin"), std::ios::binary) << "junk"; },
       "gravewick-save check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CampaignOptions options;
    // Enough for day 1, night 1 and day 2: one clean game, the faulty one, and one after it.
    options.nMaxGames = 3;
    // The fault comes with the second game, once the first has set the baselines.
    options.fnPlay = [&c](DriverSession& session, const GameRequest& request) {
      // The win comes first because it saves and reopens the lobby. A fault made earlier could be
      // written over by that save or lost in the reload.
      GameOutcome outcome = WinEveryGame(session, request);
      // Night 1 is the only night among the three games, so the fault strikes once.
      if (request.bNight) c.fault(session);
      return outcome;
    };
    const CampaignRun run = Play(options);
    EXPECT_EQ(run.nExit, 1);
    // Searches the whole output, since a damaged save shows up in its game's line and other faults
    // in the summary.
    EXPECT_NE(run.text.find(c.reported), std::string::npos) << run.text;
  }
}

}  // namespace
}  // namespace gw::bot::test
