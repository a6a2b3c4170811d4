#include "bot/autoplay_cli.h"

#include "bot/bot_io.h"
#include "bot/bot_lobby.h"
#include "platform/driver/driver_session.h"

namespace gw::bot {

std::string CheckAutoplayRequest(const std::string& mode, int nDay, bool bNight, GameRequest& request) {
  if (!ParsePlayMode(mode, request.eMode)) return "--mode must be story, infinity or rank (got \"" + mode + "\")";
  if (request.eMode == PlayMode::Story) {
    if (nDay < 1 || nDay > 25) return "--day must be from 1 to 25 (got " + std::to_string(nDay) + ")";
    request.nDay = nDay;
    request.bNight = bNight;
  } else {
    if (bNight) return "--night is for story games only";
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
  return outcome.strOutcome == "refused" ? 1 : 0;
}

}  // namespace gw::bot
