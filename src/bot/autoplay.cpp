#include "bot/autoplay.h"

#include <algorithm>
#include <string>

#include "bot/bot_io.h"
#include "bot/bot_lobby.h"
#include "bot/bot_pilot.h"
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
                      {"free_cash", nFreeCash}, {"exp", nExp}, {"shots", nShots}, {"hits", nHits}};
  if (!strDetail.empty()) j["detail"] = strDetail;
  return j;
}

namespace {

// The game is over: close what it shows (the result popup, or the ending's credits)
// and return to the lobby. Leaves through the pause menu when there is no popup to
// close (a game stopped on the time limit).
void LeaveThroughPauseMenu(BotIo& io) {
  if (!io.GetBool("GameControl.m_bPauseEnable")) io.Press("ib_Pause");
  io.Step(1);
  io.Press("ib_BacktoLobby");
  io.Step(1);
  io.Press("ib_Yes");
  io.Step(2);
}

int VisibleStars(BotIo& io) {
  int n = 0;
  for (int i = 1; i <= 3; ++i) n += io.GetBool("ui.spr_ResultStar" + std::to_string(i) + ".visible") ? 1 : 0;
  return n;
}

void CloseResult(BotIo& io, GameOutcome& outcome, bool bStarsKnown) {
  // The popup opens two seconds after the result; its counters run up, then the stars.
  bool pressed = false;
  for (int i = 0; i < 120 && WaitForScene(io, "GameControl", 0.0f); ++i) {
    io.Step(10);
    if (!io.CanPress("ib_ResultOK")) continue;
    // The experience reaches the character only as it is counted up, so a player waits
    // for the counting to finish: the result text is the last thing the popup shows.
    for (int waited = 0; waited < 7200 && !io.GetBool("ui.spr_ResultText.visible"); waited += 30) io.Step(30);
    if (!bStarsKnown) outcome.nStars = VisibleStars(io);
    pressed = io.Press("ib_ResultOK");
    break;
  }
  if (!pressed && WaitForScene(io, "GameControl", 0.0f)) LeaveThroughPauseMenu(io);
}

void WatchEnding(BotIo& io) {
  for (int i = 0; i < 300 && WaitForScene(io, "GameEnding", 0.0f); ++i) {
    if (io.Press("ib_SkipStffRoll")) break;
    io.Step(30);
  }
}

}  // namespace

GameOutcome PlayGame(DriverSession& session, const GameRequest& request) {
  BotIo io(session);
  GameOutcome outcome;
  // The bot may switch the control scheme for its game; the player's own choice is put
  // back afterwards.
  const bool wasEasy = io.GetInt("Account.m_nController") <= 0;
  const std::string refused = LaunchGame(io, request);
  if (!refused.empty()) {
    outcome.strOutcome = "refused";
    outcome.strDetail = refused;
    if (WaitForScene(io, "LobbyScene", 0.0f)) ChooseControls(io, wasEasy ? Controls::Easy : Controls::Normal);
    return outcome;
  }

  Pilot pilot(io, request, request.nDecideFrames);
  float fTime = 0.0f;
  const Pilot::End end = pilot.Play(request.fMaxSeconds, fTime);
  outcome.fTime = fTime;

  bool bStarsKnown = false;
  if (end == Pilot::End::Result) {
    const bool dead = io.GetBool("GameControl.m_bPlayerDead");
    outcome.strOutcome = dead ? "died" : "cleared";
    const nlohmann::json stars = io.Get("GameControl.m_nResultStarCount");
    if (stars.is_number()) {
      outcome.nStars = std::min(3, stars.get<int>());
      bStarsKnown = true;
    }
  } else if (end == Pilot::End::Timeout) {
    outcome.strOutcome = "timeout";
  }
  // The per-game counters stay in the data manager until the next game sets up.
  outcome.nKills = io.GetInt("DataManager.m_nKillZombie");
  outcome.nScore = io.GetInt("DataManager.m_nScore");
  outcome.nGold = io.GetInt("DataManager.m_nGold");
  outcome.nFreeCash = io.GetInt("DataManager.m_nFreeCash");
  outcome.nExp = io.GetInt("DataManager.m_nExp");
  outcome.nShots = io.GetInt("DataManager.m_nFireCount");
  outcome.nHits = io.GetInt("DataManager.m_nHitZombie");

  // The last day, won, goes straight to the ending.
  io.Step(1);
  if (WaitForScene(io, "GameEnding", 0.5f)) {
    outcome.strOutcome = "ending";
    WatchEnding(io);
  } else if (end == Pilot::End::Result) {
    CloseResult(io, outcome, bStarsKnown);
  } else if (end == Pilot::End::Timeout) {
    LeaveThroughPauseMenu(io);
  } else {
    outcome.strOutcome = "lost";
    outcome.strDetail = "the game scene went away without a result";
  }
  if (!WaitForScene(io, "LobbyScene", 30.0f)) {
    if (outcome.strDetail.empty()) outcome.strDetail = "the lobby did not come back";
  } else {
    ChooseControls(io, wasEasy ? Controls::Easy : Controls::Normal);
  }
  return outcome;
}

}  // namespace gw::bot
