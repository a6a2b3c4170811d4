// The option menu and the graphics rule of the lobby screen.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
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

// Runs the lobby's option menu: sound, music, language, graphics level and control scheme.
// LobbyScene's press handlers pass straight through to LobbyOptions, which edits the account in
// memory and updates the labels at once. The control toggles differ, since Update polls them while
// m_bOptionMenu is set. Close saves the account, so Open and Close bracket an editing session.
// Stepping the graphics level changes the stored number and its label; InitGraphicsOption is the
// step that applies it.
const char* const kLevelEn[5] = {"Very Low", "Low", "Normal", "High", "Very High"};
const char* const kLevelKr[5] = {"매우낮음", "낮음", "보통", "높음", "매우높음"};

}  // namespace

// Levels run from 0 to 4, and a number outside that yields an empty text instead of an
// out-of-range read: 3 gives "High", 5 gives nothing.
std::string GraphicsLevelName(int nLevel, bool bKorean) {
  if (nLevel < 0 || nLevel > 4) return "";
  return bKorean ? kLevelKr[nLevel] : kLevelEn[nLevel];
}

void LobbyOptions::Init() {
  m_bOptionMenu = false;
  ShowW(m_objOptionMenu, false);
}

void LobbyOptions::RefreshGraphicsLabel(const LobbyContext& ctx) {
  TextW(m_lbGraphics, GraphicsLevelName(ctx.account().m_nGraphics, ctx.Korean()));
}

void LobbyOptions::Open(const LobbyContext& ctx) {
  const Account& a = ctx.account();
  ShowW(m_objOptionMenu, true);
  m_bOptionMenu = true;
  TextW(m_lbSound, a.m_bSoundOption ? "ON" : "OFF");
  TextW(m_lbMusic, a.m_bMusicOption ? "ON" : "OFF");
  TextW(m_lbLanguage, ctx.Korean() ? "한국어" : "English");
  // Both toggles are set from the account, so the Update that follows reads back the stored scheme
  // (0 easy, 1 normal) and changes nothing.
  if (m_tgControlEasy != nullptr) m_tgControlEasy->SetValue(a.m_nController == 0);
  if (m_tgControlNormal != nullptr) m_tgControlNormal->SetValue(a.m_nController == 1);
  RefreshGraphicsLabel(ctx);
  TextW(m_lbControl, ctx.Text(1503));
  TextW(m_lbControlEasy, ctx.Text(1504));
  TextW(m_lbControlNormal, ctx.Text(1505));
}

void LobbyOptions::Close(const LobbyContext& ctx) {
  ShowW(m_objOptionMenu, false);
  m_bOptionMenu = false;
  ctx.SaveAccount();
}

void LobbyOptions::ToggleSound(const LobbyContext& ctx) {
  Account& a = ctx.account();
  a.m_bSoundOption = !a.m_bSoundOption;
  TextW(m_lbSound, a.m_bSoundOption ? "ON" : "OFF");
}

void LobbyOptions::ToggleMusic(const LobbyContext& ctx) {
  Account& a = ctx.account();
  a.m_bMusicOption = !a.m_bMusicOption;
  TextW(m_lbMusic, a.m_bMusicOption ? "ON" : "OFF");
}

void LobbyOptions::ToggleLanguage(const LobbyContext& ctx) {
  Account& a = ctx.account();
  if (a.m_eLanguageOption == SystemLanguage::Korean) {
    a.m_eLanguageOption = SystemLanguage::Unknown;
    TextW(m_lbLanguage, "English");
  } else {
    a.m_eLanguageOption = SystemLanguage::Korean;
    TextW(m_lbLanguage, "한국어");
  }
  // The level names depend on the language, so the label is rebuilt after the switch.
  RefreshGraphicsLabel(ctx);
}

void LobbyOptions::StepGraphics(const LobbyContext& ctx, const std::string& strButton) {
  Account& a = ctx.account();
  // The old value is clamped before the step as well as after, so a stored level outside 0 to 4
  // returns to the range with one press: 9 stepped left gives 4 - 1 = 3, and 0 stepped left stays
  // 0.
  if (strButton == "ib_Graphic_select_left") a.m_nGraphics = std::max(0, std::min(4, a.m_nGraphics) - 1);
  if (strButton == "ib_Graphic_select_right") a.m_nGraphics = std::min(4, std::max(0, a.m_nGraphics) + 1);
  RefreshGraphicsLabel(ctx);
}

void LobbyOptions::Update(const LobbyContext& ctx) {
  if (!m_bOptionMenu) return;
  Account& a = ctx.account();
  if (m_tgControlEasy != nullptr && m_tgControlEasy->Value()) a.m_nController = 0;
  // Checked last, so normal wins if both toggles read true; if neither does, the stored scheme
  // stays.
  if (m_tgControlNormal != nullptr && m_tgControlNormal->Value()) a.m_nController = 1;
}

// The scene's handlers of the topic.

void LobbyScene::InitOptionMenu() { m_Options.Init(); }
void LobbyScene::RefreshGraphicsLabel() { m_Options.RefreshGraphicsLabel(Ctx()); }
void LobbyScene::OnPressOptionMenuButton() { m_Options.Open(Ctx()); }
void LobbyScene::OnPressOptionClose() { m_Options.Close(Ctx()); }
void LobbyScene::OnPressSoundControl() { m_Options.ToggleSound(Ctx()); }
void LobbyScene::OnPressMusicControl() { m_Options.ToggleMusic(Ctx()); }

// The language changes the world map's texts too, the open preview's among them.
void LobbyScene::OnPressChangeLanguage() {
  // The switch comes first because the refreshes below it work from the new language.
  m_Options.ToggleLanguage(Ctx());
  RefreshWorldTexts();
  if (m_World.m_bMapPreview) EnableMapPreview(true, m_World.m_nStage);
}

void LobbyScene::OnPressChangeGraphics(GameObject& button) { m_Options.StepGraphics(Ctx(), button.name()); }
void LobbyScene::OnPressFaceBook() { Device::OpenURL(CurrentBuildSettings().strSocialPage); }
void LobbyScene::UpdateOption() { m_Options.Update(Ctx()); }
void LobbyScene::InitGraphicsOption() { ApplyGraphicsOption(GraphicsScreen::e_Lobby, world()); }

}  // namespace gw
