#pragma once

// Many games in a row across every mode and story day, with the rules of invariants.h
// checked after every frame and every game: a long run that catches slow leaks and
// rules broken only now and then.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "bot/autoplay.h"
#include "bot/bot_run.h"
#include "bot/lobby_actions.h"

namespace gw::bot {

struct SoakOptions : BotRunOptions {
  int nGames = 10;
  float fGameSeconds = 300.0f;
  // Resident memory may grow this much from the end of the first game to the end of
  // the last before it counts as a leak.
  int nMaxGrowthMiB = 64;
};

// Game i (from 0) of a soak: story days by day and by night spread over all 25 days,
// infinity and ranking in between.
GameRequest SoakGame(int nIndex, float fGameSeconds);

// Plays the soak; one JSON line per game and a summary. 0 when no rule was broken and
// every save was valid, else 1.
int RunSoak(const SoakOptions& options, std::ostream& out);

}  // namespace gw::bot
