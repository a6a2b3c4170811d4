// The real bot on short runs: the first games of a campaign replay exactly from their
// seed, and a small soak across every mode keeps every rule.

#include <sstream>

#include "bot/campaign.h"
#include "bot/soak.h"
#include "bot_fixture.h"

namespace gw::bot::test {
namespace {

using Json = nlohmann::json;

std::string Campaign(std::uint64_t seed, int games) {
  TempDir dir("prefix");
  CampaignOptions options;
  options.nSeed = seed;
  options.nMaxGames = games;
  options.strDataDir = dir.path().string();
  std::ostringstream out;
  RunCampaign(options, out);
  return out.str();
}

TEST(BotCampaign, TheFirstGamesReplayTheSameFromTheSameSeed) {
  const std::string first = Campaign(3, 3);
  const std::string second = Campaign(3, 3);
  EXPECT_EQ(first, second);
  // They were really played: day 1 by the bot, not refused.
  std::istringstream lines(first);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  const Json game = Json::parse(line);
  EXPECT_EQ(game["day"], 1);
  EXPECT_NE(game["outcome"], "refused") << line;
  EXPECT_GT(game["frames"].get<int>(), 0);
}

TEST(BotSoak, AShortSoakAcrossEveryModeKeepsEveryRule) {
  TempDir dir("soak");
  SoakOptions options;
  options.nGames = 4;  // a story day, a story night, infinity, ranking
  options.fGameSeconds = 60.0f;
  options.strDataDir = dir.path().string();
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's own books (allocation stacks, quarantine, freed blocks it keeps)
  // grow resident memory by some hundred MiB over these games with no leak in the game;
  // LeakSanitizer looks for real leaks in that build.
  options.nMaxGrowthMiB = 1024;
#endif
  std::ostringstream out;
  const int code = RunSoak(options, out);
  std::istringstream lines(out.str());
  std::vector<Json> all;
  for (std::string line; std::getline(lines, line);) all.push_back(Json::parse(line));
  ASSERT_EQ(all.size(), 5u) << out.str();
  const std::string modes[] = {"story", "story", "infinity", "rank"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i]["mode"], modes[i]);
    EXPECT_EQ(all[i]["save"], "ok");
  }
  EXPECT_EQ(all[4]["violations"]["count"], 0) << all[4].dump();
  EXPECT_EQ(code, 0) << out.str();
}

}  // namespace
}  // namespace gw::bot::test
