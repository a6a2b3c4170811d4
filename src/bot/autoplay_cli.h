#pragma once

// gravewick-sim --autoplay: one game played by the bot from the first screen, with one
// JSON result on the output.

#include <cstdint>
#include <cstdio>
#include <string>

#include "bot/autoplay.h"

namespace CLI {
class App;
}

namespace gw {

class DriverSession;
struct DriverOptions;

namespace bot {

// The command line's --autoplay choices.
struct AutoplayCli {
  bool bAutoplay = false;
  std::string strMode = "story";
  int nDay = 1;
  bool bNight = false;
  float fMaxSeconds = GameRequest{}.fMaxSeconds;
  bool bNoGrenadeButton = false;
};

// Adds --autoplay, --mode, --day, --night, --max-seconds and --no-grenade-button.
void AddAutoplayOptions(CLI::App& app, AutoplayCli& cli);

// Checks the choices, then plays with the session options of the command line. A usage
// error is written to standard error and gives 2 with nothing on `out`; otherwise as
// RunAutoplay.
int RunAutoplayCli(const AutoplayCli& cli, const DriverOptions& options, std::FILE* out);

// Checks the command line's choices; empty when they make a game, else what is wrong.
std::string CheckAutoplayRequest(const std::string& mode, int nDay, bool bNight, GameRequest& request);

// Company logo, title and lobby as a player meets them, the account's progress opened
// up to the requested day (set-up), then the game. Writes the result object and a
// newline to `out`. Returns 0 when the game was played to its end, 1 when it could not
// be played (the lobby refused it).
int RunAutoplay(DriverSession& session, const GameRequest& request, std::uint64_t nSeed, std::FILE* out);

// The result line of --autoplay: the outcome and what was asked for.
nlohmann::json AutoplayResultJson(const GameOutcome& outcome, const GameRequest& request, std::uint64_t nSeed);

}  // namespace bot
}  // namespace gw
