#include "bot/bot_lobby.h"

#include <algorithm>
#include <cmath>

namespace gw::bot {

namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Any notice the lobby put up; OK boxes are closed so the next press reaches the map.
std::string TakeLobbyNotice(BotIo& io) {
  if (!io.GetBool("ui.MessageBox.visible")) return "";
  std::string text = io.GetString("ui.lb_Message.text");
  if (io.CanPress("ib_OK")) io.Press("ib_OK");
  return text.empty() ? "the lobby showed a notice" : text;
}

// Turns a drop toggle to the wanted value the way a finger does: a click on it.
void SetToggle(BotIo& io, const std::string& toggle, bool value) {
  if (!io.GetBool("ui." + toggle + ".visible")) return;
  if (io.GetBool("ui." + toggle + ".value") != value) io.Click(toggle);
}

}  // namespace

bool WaitForScene(BotIo& io, const std::string& controller, float fSeconds) {
  const std::string probe = controller + ".m_bBotProbe";
  const int frames = std::max(1, static_cast<int>(std::ceil(fSeconds / std::max(io.Dt(), 1e-4f))));
  for (int i = 0; i <= frames; i += 10) {
    const nlohmann::json reply = io.Send({{"cmd", "get"}, {"path", probe}});
    if (reply.value("error", "").find("unknown root") == std::string::npos) return true;
    io.Step(10);
  }
  return false;
}

bool EnterLobbyFromStart(BotIo& io) {
  io.Send({{"cmd", "scene"}, {"name", "CompanyLogo"}});
  if (!WaitForScene(io, "TitleScene", 20.0f)) return false;
  // The title takes touches after a few seconds; keep touching until it fades out.
  for (int i = 0; i < 40 && !io.GetBool("TitleScene.m_bFadeOut"); ++i) {
    io.Press("ib_Start");
    io.Step(15);
  }
  return WaitForScene(io, "LobbyScene", 10.0f);
}

void UnlockProgress(BotIo& io, const GameRequest& request) {
  if (request.eMode != PlayMode::Story) return;
  const int day = std::clamp(request.nDay, 1, 25);
  // Progress is only ever raised, never lowered: an account that is further on keeps
  // what it has and replays the day (cleared days stay open).
  const int wantDays = request.bNight ? day : day - 1;
  const int wantNights = request.bNight ? day - 1 : 0;
  bool changed = false;
  if (io.GetInt("Account.m_nDay") < wantDays) {
    io.Send({{"cmd", "set"}, {"path", "Account.m_nDay"}, {"value", wantDays}});
    changed = true;
  }
  if (io.GetInt("Account.m_nNight") < wantNights) {
    io.Send({{"cmd", "set"}, {"path", "Account.m_nNight"}, {"value", wantNights}});
    changed = true;
  }
  if (!changed) return;
  // The lobby reloads the account from its save when it opens: keep the change in the
  // save and reopen the map so the stages follow it.
  io.Press("ib_Option");
  io.Step(1);
  io.Press("ib_OptionClose");
  io.Step(1);
  io.Press("ib_OverviewBtn");
  io.Step(1);
  io.Press("ib_WorldBtn");
  io.Step(1);
}

void ChooseControls(BotIo& io, Controls controls) {
  if (controls == Controls::Account) return;
  const bool normal = controls == Controls::Normal;
  if ((io.GetInt("Account.m_nController") >= 1) == normal) return;
  // The options menu: the scheme's toggle, then close (which saves).
  if (!io.Press("ib_Option")) return;
  io.Step(1);
  const std::string toggle = normal ? "tg_ControlNormal" : "tg_ControlEasy";
  if (!io.GetBool("ui." + toggle + ".value")) io.Click(toggle);
  io.Step(1);
  io.Press("ib_OptionClose");
  io.Step(1);
}

std::string LaunchGame(BotIo& io, const GameRequest& request) {
  if (!WaitForScene(io, "LobbyScene", 0.0f)) {
    io.Send({{"cmd", "scene"}, {"name", "Lobby"}});
    if (!WaitForScene(io, "LobbyScene", 5.0f)) return "the lobby did not open";
  }
  TakeLobbyNotice(io);
  ChooseControls(io, request.eControls);
  if (!io.GetBool("ui.ib_WorldBtn.visible") || io.GetBool("ui.ib_WorldBtn.enabled")) {
    io.Press("ib_WorldBtn");
    io.Step(1);
  }

  std::string startButton;
  if (request.eMode == PlayMode::Story) {
    const int day = std::clamp(request.nDay, 1, 25);
    const int stage = (day - 1) / 5 + 1;
    const int dayInStage = (day - 1) % 5 + 1;
    if (io.CanPress("ib_StoryMode")) io.Press("ib_StoryMode");
    if (io.GetBool("ui.obj_MapPreviewPopup.visible")) io.Press("ib_PreviewClose");
    if (!io.Press("ib_Stage" + TwoDigits(stage))) return "stage " + std::to_string(stage) + " is locked";
    io.Step(1);
    if (io.GetBool("DataManager.m_bNight") != request.bNight) {
      io.Press("ib_DayNight");
      io.Step(1);
    }
    if (!io.Press("ib_Day" + TwoDigits(dayInStage))) {
      return std::string(request.bNight ? "night " : "day ") + std::to_string(day) + " is locked";
    }
    io.Step(1);
    SetToggle(io, "tg_ItemDrop", request.bDoubleDrops);
    startButton = "ib_GameStart";
  } else {
    const char* mode = request.eMode == PlayMode::Infinity ? "ib_InfiniteMode" : "ib_Rank";
    if (io.GetBool("ui.obj_MapPreviewPopup.visible")) io.Press("ib_PreviewClose");
    if (io.CanPress(mode)) io.Press(mode);
    io.Step(1);
    // The ranking view asks the server for its lists behind a loading overlay; a player
    // waits for it (an unanswered request gives up on its own).
    for (int i = 0; i < 150 && io.GetBool("ui.obj_Loading.visible"); ++i) io.Step(12);
    TakeLobbyNotice(io);
    SetToggle(io, "tg_ItemDropInfinity", request.bDoubleDrops);
    startButton = "ib_InfinityStart";
  }

  // With no advert to show the lobby asks for one on the first presses and starts on a
  // later one; a notice (no stamina, a worn weapon) is a refusal.
  for (int press = 0; press < 6; ++press) {
    if (!io.Press(startButton)) {
      if (WaitForScene(io, "LoadingScene", 0.0f) || WaitForScene(io, "GameControl", 0.0f)) break;
      return "the start button could not be pressed";
    }
    io.Step(2);
    if (!WaitForScene(io, "LobbyScene", 0.0f)) break;
    const std::string notice = TakeLobbyNotice(io);
    if (!notice.empty()) return notice;
    // A rewarded video plays over the lobby before a double-drop start.
    for (int i = 0; i < 12 && WaitForScene(io, "LobbyScene", 0.0f); ++i) io.Step(5);
    if (!WaitForScene(io, "LobbyScene", 0.0f)) break;
  }
  if (WaitForScene(io, "LobbyScene", 0.0f)) return "the lobby did not start the game";
  if (!WaitForScene(io, "GameControl", 10.0f)) return "the game scene did not open";
  return "";
}

}  // namespace gw::bot
