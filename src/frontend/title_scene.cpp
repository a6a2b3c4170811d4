/*
 * Runs the title screen from account set-up to the change of scene. Start finds or builds the
 * widgets, loads and saves the account, starts the music and sends the login; Update then drives
 * the blink, the fade, the server's reply and the touch delay. Two paths lead out: a touch starts
 * the fade that ends in the lobby, and an outdated reply asks for the update screen. Both go
 * through RequestScene, which settles which of them wins.
 */
#include "frontend/title_scene.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/constants.h"
#include "data/data_manager.h"
#include "account/account_location.h"
#include "frontend/frontend_sound.h"
#include "data/graphics_rule.h"
#include "net/php.h"
#include "net/request_catalogue.h"
#include "net/server_requests.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/ui_system.h"

namespace gw {
namespace {

// A damaged save found before the title opened, not told yet.
std::optional<SaveLoadResult>& EarlierDamage() {
  static std::optional<SaveLoadResult> damage;
  return damage;
}

}  // namespace

// Undamaged results are dropped, and a second damaged one replaces the first. The value is kept
// outside any TitleScene because it is handed over before one exists.
void TellDamagedSaveAtTitle(const SaveLoadResult& loaded) {
  if (loaded.Damaged()) EarlierDamage() = loaded;
}

void TitleScene::Awake() { m_Root = reflect::ScopedRoot("TitleScene", this); }

void TitleScene::Start() {
  World& w = world();
  if (ui::FindWidget(w, "lb_TouchToStart") == nullptr) w.Instantiate("UI/Frontend/Title");
  m_lbTouch = ui::Find<Label>(w, "lb_TouchToStart");
  m_sprFade = ui::Find<Sprite>(w, "spr_TitleFade");
  m_objMessageBox = ui::Find<Panel>(w, "TitleMessageBox");
  m_lbMessage = ui::Find<Label>(w, "lb_TitleMessage");
  if (m_objMessageBox != nullptr) m_objMessageBox->Show(false);

  // Has to come before the login below, which sends the m_strDeviceId that is filled in here.
  InitAccount();
  ApplyGraphicsOption(GraphicsScreen::e_Title, w);

  DataOf(world()).m_nGameState = GameState::TITLE;
  m_bBlink = false;
  if (m_lbTouch != nullptr) m_lbTouch->Show(false);
  if (m_sprFade != nullptr) {
    m_sprFade->SetAlpha(0.0f);
    m_sprFade->Show(false);
  }

  m_acBGM = frontend::LoadClip(world(), "Music/bgm_title");
  m_acAmbiance = frontend::LoadClip(world(), "Ambiance/MythicHowl");
  frontend::PlayClip(world(), m_acBGM, true);
  frontend::PlayClip(world(), m_acAmbiance, true);

  const BuildSettings& settings = CurrentBuildSettings();
  LogInfo("login: {}", requests::LoginAccount(settings.ProtocolUrl(), m_strDeviceId, Protocol::VERSION,
                                              settings.strDevice));
  SendLoginAccount(m_strDeviceId);
}

void TitleScene::InitAccount() {
  DataManager& dm = DataOf(world());
  m_strDeviceId = Device::GetUniqueIdentifier();
  dm.SetIdentifier(m_strDeviceId);
  SaveLoadResult loaded = dm.LoadGame();
  // Damage found by a read before this one is told here, once (this read finds the
  // file already set aside, or protected and damaged again).
  if (std::optional<SaveLoadResult> earlier = std::exchange(EarlierDamage(), std::nullopt);
      earlier && !loaded.Damaged() && loaded.eOutcome != SaveLoadOutcome::e_FolderInUse) {
    // The exchange has emptied the stored result by now, and does so even when the condition
    // fails, so the same damage cannot be told by a later title.
    loaded = std::move(*earlier);
  }
  if (loaded.eOutcome != SaveLoadOutcome::e_Loaded) {
    // A first start, or a save that could not be read: the new account is this device's.
    dm.GetAccount().m_strdeviceUniqueIdentifier = m_strDeviceId;
  }
  // Done before SaveGame so that the location code is part of what is written.
  ApplyLocationCode(dm.GetAccount(), Device::GetSystemLanguage());
  m_bSaved = dm.SaveGame();

  if (loaded.Damaged()) {
    m_bSaveDamaged = true;
    LogError("title: the save file could not be read ({}); {}", loaded.strError,
             loaded.strMovedTo.empty() ? std::string("it was left where it is and is not written over")
                                       : "it was moved to " + loaded.strMovedTo);
    ShowMessage(dm.GetText(TextId::SAVE_DAMAGED));
  } else if (!m_bSaved) {
    LogError("title: the account could not be saved");
  }
}

void TitleScene::ShowMessage(const std::string& strText) {
  if (m_lbMessage != nullptr) m_lbMessage->SetText(strText);
  if (m_objMessageBox != nullptr) m_objMessageBox->Show(true);
}

// The touch delay is counted last, so the blink starts on the frame after touches are first
// accepted. The reply is read after the fade, so an outdated reply still overrides a lobby request
// made in the same frame.
void TitleScene::Update() {
  const float dt = world().time().deltaTime();
  UpdateBlink(dt);
  UpdateFadeOut(dt);
  UpdateReply();
  UpdateTouch(dt);
}

void TitleScene::UpdateTouch(float dt) {
  if (m_bTouch) return;
  m_fTouchTime += dt;
  if (m_fTouchTime > TOUCH_DELAY) m_bTouch = true;
}

// m_fBlink climbs to 1 and falls back to 0 at 2 a second, and m_bBlink is true on the way down.
// The label is therefore hidden for half a second, then shown for half a second, starting hidden.
void TitleScene::UpdateBlink(float dt) {
  if (!m_bTouch) return;
  if (m_bBlink) {
    m_fBlink = std::max(0.0f, m_fBlink - dt * 2.0f);
    if (m_fBlink <= 0.0f) m_bBlink = false;
  } else {
    m_fBlink = std::min(1.0f, m_fBlink + dt * 2.0f);
    if (m_fBlink >= 1.0f) m_bBlink = true;
  }
  if (m_lbTouch != nullptr) m_lbTouch->Show(m_bBlink);
}

void TitleScene::UpdateFadeOut(float dt) {
  if (!m_bFadeOut || !m_strNextScene.empty()) return;
  m_fFadeCount += dt;
  if (m_sprFade != nullptr) m_sprFade->SetAlpha(std::min(1.0f, m_fFadeCount));
  if (m_fFadeCount > 1.0f) RequestScene("Lobby");
}

void TitleScene::UpdateReply() {
  PHP* php = PHP::Current();
  if (php == nullptr || !php->m_bRecvMsg) return;
  if (php->GetReqMsg() == OUTDATED_REPLY) RequestScene("VersionUpdate");
  // Each reply is used up whatever it says. Left set after an outdated reply, the flag would load
  // VersionUpdate again on every frame, because RequestScene lets that name through each time.
  php->m_bRecvMsg = false;
}

void TitleScene::RequestScene(const std::string& strName) {
  // The outdated-client screen wins over a fade that is already under way.
  if (!m_strNextScene.empty() && strName != "VersionUpdate") return;
  m_strNextScene = strName;
  world().LoadScene(strName);
}

void TitleScene::OnStartButton() {
  // A touch during the fade is ignored; otherwise it would set the count back to zero and put off
  // the lobby.
  if (!m_bTouch || m_bFadeOut) return;
  m_bFadeOut = true;
  m_fFadeCount = 0.0f;
  if (m_sprFade != nullptr) {
    m_sprFade->SetAlpha(0.0f);
    m_sprFade->Show(true);
  }
}

void TitleScene::OnPressMessageOK() {
  if (m_objMessageBox != nullptr) m_objMessageBox->Show(false);
}

}  // namespace gw
