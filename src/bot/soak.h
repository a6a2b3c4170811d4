#pragma once

// Many games in a row across every mode and story day, with the rules of invariants.h
// checked after every frame and every game: a long run that catches slow leaks and
// rules broken only now and then.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "bot/autoplay.h"
#include "bot/lobby_actions.h"

namespace gw::bot {

struct SoakOptions {
  int nGames = 10;
  std::uint64_t nSeed = 1;
  std::string strClock = "2026-12-01T08:00:00";
  std::string strServer = "fake";
  std::string strAds = "none";
  std::string strDataDir;
  float fGameSeconds = 300.0f;
  bool bEveryFrame = true;
  // Resident memory may grow this much from the end of the first game to the end of
  // the last before it counts as a leak.
  int nMaxGrowthMiB = 64;
  LobbyBudget budget;
  // Who plays the games: the bot unless a test puts a stand-in here.
  std::function<GameOutcome(DriverSession&, const GameRequest&)> fnPlay;
};

// Game i (from 0) of a soak: story days by day and by night spread over all 25 days,
// infinity and ranking in between.
GameRequest SoakGame(int nIndex, float fGameSeconds);

// Plays the soak; one JSON line per game and a summary. 0 when no rule was broken and
// every save was valid, else 1.
int RunSoak(const SoakOptions& options, std::ostream& out);

}  // namespace gw::bot
