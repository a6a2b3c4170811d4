// The option menu and the graphics rule of the lobby screen.

#include "data/data_manager.h"
#include "lobby/lobby_graphics.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

const char* const kLevelEn[5] = {"Very Low", "Low", "Normal", "High", "Very High"};
const char* const kLevelKr[5] = {"매우낮음", "낮음", "보통", "높음", "매우높음"};

}  // namespace

std::string GraphicsLevelName(int nLevel, bool bKorean) {
  if (nLevel < 0 || nLevel > 4) return "";
  return bKorean ? kLevelKr[nLevel] : kLevelEn[nLevel];
}

void LobbyScene::InitOptionMenu() {
  m_Options.m_bOptionMenu = false;
  ShowW(m_Options.m_objOptionMenu, false);
}

void LobbyScene::RefreshGraphicsLabel() {
  TextW(m_Options.m_lbGraphics, GraphicsLevelName(DataManager::Instance().GetAccount().m_nGraphics, Korean()));
}

void LobbyScene::OnPressOptionMenuButton() {
  const Account& a = DataManager::Instance().GetAccount();
  ShowW(m_Options.m_objOptionMenu, true);
  m_Options.m_bOptionMenu = true;
  TextW(m_Options.m_lbSound, a.m_bSoundOption ? "ON" : "OFF");
  TextW(m_Options.m_lbMusic, a.m_bMusicOption ? "ON" : "OFF");
  TextW(m_Options.m_lbLanguage, Korean() ? "한국어" : "English");
  if (m_Options.m_tgControlEasy != nullptr) m_Options.m_tgControlEasy->SetValue(a.m_nController == 0);
  if (m_Options.m_tgControlNormal != nullptr) m_Options.m_tgControlNormal->SetValue(a.m_nController == 1);
  RefreshGraphicsLabel();
  TextW(m_Options.m_lbControl, Text(1503));
  TextW(m_Options.m_lbControlEasy, Text(1504));
  TextW(m_Options.m_lbControlNormal, Text(1505));
}

void LobbyScene::OnPressOptionClose() {
  ShowW(m_Options.m_objOptionMenu, false);
  m_Options.m_bOptionMenu = false;
  SaveAccount();
}

void LobbyScene::OnPressSoundControl() {
  Account& a = DataManager::Instance().GetAccount();
  a.m_bSoundOption = !a.m_bSoundOption;
  TextW(m_Options.m_lbSound, a.m_bSoundOption ? "ON" : "OFF");
}

void LobbyScene::OnPressMusicControl() {
  Account& a = DataManager::Instance().GetAccount();
  a.m_bMusicOption = !a.m_bMusicOption;
  TextW(m_Options.m_lbMusic, a.m_bMusicOption ? "ON" : "OFF");
}

void LobbyScene::OnPressChangeLanguage() {
  Account& a = DataManager::Instance().GetAccount();
  if (a.m_eLanguageOption == SystemLanguage::Korean) {
    a.m_eLanguageOption = SystemLanguage::Unknown;
    TextW(m_Options.m_lbLanguage, "English");
  } else {
    a.m_eLanguageOption = SystemLanguage::Korean;
    TextW(m_Options.m_lbLanguage, "한국어");
  }
  RefreshGraphicsLabel();
  RefreshWorldTexts();
  if (m_World.m_bMapPreview) EnableMapPreview(true, m_World.m_nStage);
}

void LobbyScene::OnPressChangeGraphics(GameObject& button) {
  Account& a = DataManager::Instance().GetAccount();
  if (button.name() == "ib_Graphic_select_left") a.m_nGraphics = std::max(0, std::min(4, a.m_nGraphics) - 1);
  if (button.name() == "ib_Graphic_select_right") a.m_nGraphics = std::min(4, std::max(0, a.m_nGraphics) + 1);
  RefreshGraphicsLabel();
}

void LobbyScene::OnPressFaceBook() { Device::OpenURL(CurrentBuildSettings().strSocialPage); }

void LobbyScene::UpdateOption() {
  if (!m_Options.m_bOptionMenu) return;
  Account& a = DataManager::Instance().GetAccount();
  if (m_Options.m_tgControlEasy != nullptr && m_Options.m_tgControlEasy->Value()) a.m_nController = 0;
  if (m_Options.m_tgControlNormal != nullptr && m_Options.m_tgControlNormal->Value()) a.m_nController = 1;
}

void LobbyScene::InitGraphicsOption() { ApplyGraphicsOption(GraphicsScreen::e_Lobby, world()); }

}  // namespace gw
