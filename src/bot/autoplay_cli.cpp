/*
 * Turns the command line's autoplay choices into one game and one JSON line. AddAutoplayOptions
 * binds the flags to an AutoplayCli, RunAutoplayCli checks those values into a GameRequest and
 * opens the session, and RunAutoplay gets to the lobby, opens up the progress, plays and prints. A
 * usage error stops before a session exists, while a lobby that does not open still yields a
 * result line.
 */
#include "bot/autoplay_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "bot/bot_io.h"
#include "bot/bot_lobby.h"
#include "platform/driver/driver_session.h"

namespace gw::bot {

// request.eMode is set before the other checks, so a request that comes back with an error may be
// half filled.
std::string CheckAutoplayRequest(const std::string& mode, int nDay, bool bNight, GameRequest& request) {
  if (!ParsePlayMode(mode, request.eMode)) return "--mode must be story, infinity or rank (got \"" + mode + "\")";
  if (request.eMode == PlayMode::Story) {
    if (nDay < 1 || nDay > 25) return "--day must be from 1 to 25 (got " + std::to_string(nDay) + ")";
    request.nDay = nDay;
    request.bNight = bNight;
  } else {
    if (bNight) return "--night is for story games only";
    // The day is reset without complaint: --mode rank --day 40 passes and reports day 1.
    request.nDay = 1;
    request.bNight = false;
  }
  return "";
}

nlohmann::json AutoplayResultJson(const GameOutcome& outcome, const GameRequest& request, std::uint64_t nSeed) {
  nlohmann::json j = outcome.ToJson();
  j["mode"] = PlayModeName(request.eMode);
  j["day"] = request.nDay;
  j["night"] = request.bNight;
  j["seed"] = nSeed;
  return j;
}

int RunAutoplay(DriverSession& session, const GameRequest& request, std::uint64_t nSeed, std::FILE* out) {
  BotIo io(session);
  GameOutcome outcome;
  if (!EnterLobbyFromStart(io)) {
    outcome.strOutcome = "refused";
    outcome.strDetail = "the lobby did not open";
  } else {
    UnlockProgress(io, request);
    outcome = PlayGame(session, request);
  }
  const std::string line = AutoplayResultJson(outcome, request, nSeed).dump();
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
  // Only "refused" gives 1; a death, a timeout or a lost game scene gives 0.
  return outcome.strOutcome == "refused" ? 1 : 0;
}

// The options keep references to the fields of cli, so cli must outlive the parsing of app.
void AddAutoplayOptions(CLI::App& app, AutoplayCli& cli) {
  app.add_flag("--autoplay", cli.bAutoplay, "the bot plays one game and prints one JSON result");
  app.add_option("--mode", cli.strMode, "autoplay: story, infinity or rank")->capture_default_str();
  app.add_option("--day", cli.nDay, "autoplay: story day 1 to 25")->capture_default_str();
  app.add_flag("--night", cli.bNight, "autoplay: play the story day by night");
  app.add_option("--max-seconds", cli.fMaxSeconds, "autoplay: simulated seconds before the bot gives up")
      ->capture_default_str();
  app.add_flag("--no-grenade-button", cli.bNoGrenadeButton, "autoplay: throw only the grenades of the item slots");
}

int RunAutoplayCli(const AutoplayCli& cli, const DriverOptions& options, std::FILE* out) {
  GameRequest request;
  std::string problem = CheckAutoplayRequest(cli.strMode, cli.nDay, cli.bNight, request);
  // The negated comparison also refuses NaN, for which a plain <= 0 would be false.
  if (problem.empty() && !(cli.fMaxSeconds > 0.0f)) problem = "--max-seconds must be above 0";
  if (!problem.empty()) {
    std::cerr << "gravewick-sim: " << problem << '\n';
    return 2;
  }
  request.fMaxSeconds = cli.fMaxSeconds;
  request.bGrenadeButton = !cli.bNoGrenadeButton;
  DriverSession session(options);
  return RunAutoplay(session, request, options.nSeed, out);
}

}  // namespace gw::bot
