#include "bot/autoplay.h"

#include "platform/driver/driver_session.h"

namespace gw::bot {

bool ParsePlayMode(const std::string& text, PlayMode& mode) {
  if (text == "story") mode = PlayMode::Story;
  else if (text == "infinity") mode = PlayMode::Infinity;
  else if (text == "rank") mode = PlayMode::Rank;
  else return false;
  return true;
}

const char* PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::Story: return "story";
    case PlayMode::Infinity: return "infinity";
    case PlayMode::Rank: return "rank";
  }
  return "story";
}

nlohmann::json GameOutcome::ToJson() const {
  nlohmann::json j = {{"outcome", strOutcome}, {"stars", nStars}, {"score", nScore},
                      {"kills", nKills}, {"time", fTime}, {"gold", nGold},
                      {"free_cash", nFreeCash}, {"exp", nExp}};
  if (!strDetail.empty()) j["detail"] = strDetail;
  return j;
}

// Not written yet: the bot plays nothing and says so.
GameOutcome PlayGame(DriverSession& /*session*/, const GameRequest& /*request*/) {
  GameOutcome outcome;
  outcome.strOutcome = "refused";
  outcome.strDetail = "the bot cannot play yet";
  return outcome;
}

}  // namespace gw::bot
