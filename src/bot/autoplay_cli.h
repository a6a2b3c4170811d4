#pragma once

// gravewick-sim --autoplay: one game played by the bot from the first screen, with one
// JSON result on the output.

#include <cstdint>
#include <cstdio>
#include <string>

#include "bot/autoplay.h"

namespace gw {

class DriverSession;

namespace bot {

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
