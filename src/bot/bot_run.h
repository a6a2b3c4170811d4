#pragma once

// What every long bot run (the campaign, the soak) is started with, and the driver
// session that follows from it.

#include <cstdint>
#include <functional>
#include <string>

#include "bot/autoplay.h"
#include "bot/lobby_actions.h"
#include "platform/driver/driver_session.h"

namespace gw::bot {

struct BotRunOptions {
  std::uint64_t nSeed = 1;
  std::string strClock = "2026-12-01T08:00:00";  // the first morning
  std::string strServer = "fake";
  std::string strAds = "none";
  std::string strDataDir;   // empty: a fresh temporary folder
  bool bEveryFrame = true;  // invariants after every frame, not only after every game
  LobbyBudget budget;
  // Who plays the games: the bot unless a test puts a stand-in here.
  std::function<GameOutcome(DriverSession&, const GameRequest&)> fnPlay;

  DriverOptions ToDriverOptions() const;
  // The game, played by fnPlay or the bot.
  GameOutcome Play(DriverSession& session, const GameRequest& request) const;
};

}  // namespace gw::bot
