/*
 * Copies a long run's settings into the options a driver session starts from, and hands each game
 * to fnPlay when set, else to PlayGame.
 */
#include "bot/bot_run.h"

namespace gw::bot {

DriverOptions BotRunOptions::ToDriverOptions() const {
  DriverOptions driver;
  driver.nSeed = nSeed;
  driver.strClock = strClock;
  driver.strServer = strServer;
  driver.strAds = strAds;
  driver.strDataDir = strDataDir;
  return driver;
}

GameOutcome BotRunOptions::Play(DriverSession& session, const GameRequest& request) const {
  return fnPlay ? fnPlay(session, request) : PlayGame(session, request);
}

}  // namespace gw::bot
