#pragma once

// gravewick-sim --campaign and --soak: the options and the command behind them.

#include <cstdio>

namespace CLI {
class App;
}

namespace gw {

struct DriverOptions;

namespace bot {

struct CampaignCli {
  bool bCampaign = false;
  int nSoak = 0;           // games of a soak; 0: no soak
  int nMaxGames = 0;       // --games: stop the campaign after this many games
  float fGameSeconds = 0;  // --game-seconds: 0 keeps the default of each command
  bool bFrameChecks = true;

  bool Wanted() const { return bCampaign || nSoak > 0; }
};

// Adds --campaign, --soak N, --games N, --game-seconds S and --no-frame-checks.
void AddCampaignOptions(CLI::App& app, CampaignCli& cli);

// Runs what was asked for with the session options of the command line (seed, clock,
// server, adverts, data folder); the JSON lines go to `out`. Exit code 0 on success, 1
// when the run failed, 2 when the options do not make sense.
int RunCampaignCli(const CampaignCli& cli, const DriverOptions& options, std::FILE* out);

}  // namespace bot
}  // namespace gw
