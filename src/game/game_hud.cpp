/*
 * Runs the in-play screens through widget pointers that Bind looks up by name, so Bind has to come
 * before anything else can show. InitPlayUI then hides what must not be seen at the start. The
 * update methods advance the heartbeat, the notice and the instant message by frame time, while
 * the button handlers switch the pause state and the message box. Pausing sets the world's time
 * scale to 0, and both resuming and a confirmed return to the lobby set it back to 1. Each use of
 * a widget here tolerates a null pointer.
 */
#include <string>

#include "actors/player_control.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_hud.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

constexpr float kLowHealth = 0.3f;
constexpr float kCriticalHealth = 0.1f;
constexpr float kNoticeSeconds = 2.0f;
constexpr float kInstantMessageSeconds = 5.0f;

void ShowWidget(Widget* w, bool visible) {
  if (w != nullptr) w->Show(visible);
}

}  // namespace

// Each table pairs a widget's scene name with the member that receives it, grouped by widget type.
// A new widget needs a field and a row in the table of its type.
void GameHud::Bind() {
  World& world = m_Game.world();
  using H = GameHud;
  static constexpr ui::WidgetField<H, Label> kLabels[] = {
      {"lb_Resume", &H::m_lbResume},
      {"lb_BacktoLobby", &H::m_lbBacktoLobby},
      {"lb_ControllerSetup", &H::m_lbControllerSetup},
      {"lb_EasyControl", &H::m_lbEasyControl},
      {"lb_NormalControl", &H::m_lbNormalControl},
      {"lb_Message", &H::m_lbMessage},
      {"lb_InstanceMessage", &H::m_lbInstanceMessage},
      {"lb_Name", &H::m_lbName},
      {"lb_Level", &H::m_lbLevel}};
  static constexpr ui::WidgetField<H, Button> kButtons[] = {
      {"ib_Yes", &H::m_ibMessageYes}, {"ib_No", &H::m_ibMessageNo}, {"ib_OK", &H::m_ibMessageOK}};
  static constexpr ui::WidgetField<H, Panel> kPanels[] = {{"PauseMenu", &H::m_objPauseMenu},
                                                          {"MessageBox", &H::m_objMessageBox}};
  static constexpr ui::WidgetField<H, Toggle> kToggles[] = {{"tg_EasyControl", &H::m_tgEasyControl},
                                                            {"tg_NormalControl", &H::m_tgNormalControl}};
  static constexpr ui::WidgetField<H, Slider> kSliders[] = {{"sld_HPBar", &H::m_sldHPBar},
                                                            {"sld_EnduranceBar", &H::m_sldEnduranceBar}};
  static constexpr ui::WidgetField<H, Sprite> kSprites[] = {{"spr_Picture", &H::m_sprPicture},
                                                            {"spr_HeartBeat", &H::m_sprHeartBeat}};
  ui::BindWidgets(world, *this, kLabels);
  ui::BindWidgets(world, *this, kButtons);
  ui::BindWidgets(world, *this, kPanels);
  ui::BindWidgets(world, *this, kToggles);
  ui::BindWidgets(world, *this, kSliders);
  ui::BindWidgets(world, *this, kSprites);
}

// The combo sprites belong to the results part, so that part must have bound them before this
// runs; sprites that are still null are skipped and keep their state.
void GameHud::InitPlayUI() {
  ShowWidget(m_lbInstanceMessage, false);
  if (m_lbInstanceMessage != nullptr) m_lbInstanceMessage->Enable(false);
  m_fInstanceMessageTime = 0.0f;
  ShowWidget(m_Game.m_Results.m_sprComboText, false);
  ShowWidget(m_Game.m_Results.m_sprComboCount10, false);
  ShowWidget(m_Game.m_Results.m_sprComboCount1, false);
  ShowWidget(m_objPauseMenu, false);
  m_bPauseEnable = false;
  InitMessageBox();
}

// The heartbeat is a triangle wave. m_fHeartBeatTime is both its phase and the overlay's alpha,
// and m_bHeartBeat tells the falling half from the rising one.
void GameHud::UpdateHP() {
  PlayerControl* player = m_Game.Player();
  if (player == nullptr) return;
  const float hp = player->GetHP();
  if (m_sldHPBar != nullptr) m_sldHPBar->SetValue(hp);
  if (m_sldEnduranceBar != nullptr) m_sldEnduranceBar->SetValue(player->GetEndurance());

  // Above the low mark the overlay keeps whatever state it had.
  if (hp >= kLowHealth) return;
  // Never cleared in this class: one dip below the low mark counts for the whole game, and
  // GradeResult then withholds half a point and the third check mark.
  m_bCritical = true;
  ShowWidget(m_sprHeartBeat, true);
  const float dt = m_Game.world().time().deltaTime();
  SoundManager* sound = SoundManager::Of(world());
  if (hp <= kCriticalHealth) {
    // A full beat: fade in and out over two seconds, a heartbeat at each end.
    if (!m_bHeartBeat) {
      m_fHeartBeatTime += dt;
      if (m_fHeartBeatTime >= 1.0f) {
        // Clamping at both ends drops the overshoot of a long frame, which keeps the alpha within
        // 0 to 1.
        m_fHeartBeatTime = 1.0f;
        m_bHeartBeat = true;
        if (sound != nullptr) sound->PlayAudioClip(m_Game.m_acHeartBeat, 10.0f, false);
      }
    } else {
      m_fHeartBeatTime -= dt;
      if (m_fHeartBeatTime <= 0.0f) {
        m_fHeartBeatTime = 0.0f;
        m_bHeartBeat = false;
        if (sound != nullptr) sound->PlayAudioClip(m_Game.m_acHeartBeat, 10.0f, false);
      }
    }
  } else {
    // A softer beat: half the speed, half the alpha, one sound.
    if (!m_bHeartBeat) {
      m_fHeartBeatTime += dt * 0.5f;
      // Rising by 0.5 per second to a peak of 0.5 takes one second, so this beat lasts two seconds
      // as well. If health recovers from critical while the phase is rising at 0.8, this test cuts
      // it to 0.5 at once and the fall begins.
      if (m_fHeartBeatTime >= 0.5f) {
        m_fHeartBeatTime = 0.5f;
        m_bHeartBeat = true;
        if (sound != nullptr) sound->PlayAudioClip(m_Game.m_acHeartBeat, false);
      }
    } else {
      m_fHeartBeatTime -= dt * 0.5f;
      if (m_fHeartBeatTime <= 0.0f) {
        m_fHeartBeatTime = 0.0f;
        m_bHeartBeat = false;
      }
    }
  }
  if (m_sprHeartBeat != nullptr) m_sprHeartBeat->SetAlpha(m_fHeartBeatTime);
}

void GameHud::OnPressPauseMenu() {
  m_Game.world().time().SetTimeScale(0.0f);
  m_bPauseEnable = true;
  ShowWidget(m_objPauseMenu, true);
  DataManager& dm = DataOf(world());
  const int controller = dm.GetAccount().m_nController;
  // The toggles must match the account before the menu is used, because UpdateOption writes
  // whichever one is on back to the account. A controller value other than 0 or 1 leaves them as
  // they were.
  if (m_tgEasyControl != nullptr && m_tgNormalControl != nullptr) {
    if (controller == 0) {
      m_tgEasyControl->SetValue(true);
      m_tgNormalControl->SetValue(false);
    } else if (controller == 1) {
      m_tgEasyControl->SetValue(false);
      m_tgNormalControl->SetValue(true);
    }
  }
  if (m_lbResume != nullptr) m_lbResume->SetText(dm.GetText(1501));
  if (m_lbBacktoLobby != nullptr) m_lbBacktoLobby->SetText(dm.GetText(1502));
  if (m_lbControllerSetup != nullptr) m_lbControllerSetup->SetText(dm.GetText(1503));
  if (m_lbEasyControl != nullptr) m_lbEasyControl->SetText(dm.GetText(1504));
  if (m_lbNormalControl != nullptr) m_lbNormalControl->SetText(dm.GetText(1505));
}

// Copies the toggles into the account only while the menu is open. If both are on, the normal
// control wins because it is tested last; if neither is, the setting stays. Nothing is saved to
// storage here.
void GameHud::UpdateOption() {
  if (!m_bPauseEnable) return;
  Account& account = DataOf(world()).GetAccount();
  if (m_tgEasyControl != nullptr && m_tgEasyControl->Value()) account.m_nController = 0;
  if (m_tgNormalControl != nullptr && m_tgNormalControl->Value()) account.m_nController = 1;
}

void GameHud::OnPressResume() {
  m_Game.world().time().SetTimeScale(1.0f);
  m_bPauseEnable = false;
  ShowWidget(m_objPauseMenu, false);
}

// Only asks the question; the time scale is left alone, so a game paused by the menu stays paused
// behind the box.
void GameHud::OnpressBackToLobby() {
  m_strMessage = DataOf(world()).GetText(1033);
  SetMessageBox(true, MessageBoxType::e_YESNO, m_strMessage, MESSAGE_TYPE::e_InGame_BacktoLobby);
}

// All three buttons are hidden first, so none is left over from an earlier box of another type.
// The timer restarts too, which gives a notice that replaces another its full two seconds.
void GameHud::SetMessageBox(bool bEnable, MessageBoxType Type, const std::string& strMessage,
                                MESSAGE_TYPE eMessageType) {
  ShowWidget(m_objMessageBox, bEnable);
  if (m_lbMessage != nullptr) m_lbMessage->Enable(bEnable);
  ShowWidget(m_ibMessageYes, false);
  ShowWidget(m_ibMessageNo, false);
  ShowWidget(m_ibMessageOK, false);
  m_eMessagBoxType = Type;
  m_fMessageTime = 0.0f;
  // Closing leaves m_eMessageType untouched; OnPressMessageBoxButton depends on this to know which
  // question was answered.
  if (!bEnable) return;
  m_eMessageType = eMessageType;
  if (Type == MessageBoxType::e_OK) {
    ShowWidget(m_ibMessageOK, true);
  } else if (Type == MessageBoxType::e_YESNO) {
    ShowWidget(m_ibMessageNo, true);
    ShowWidget(m_ibMessageYes, true);
  }
  if (m_lbMessage != nullptr) m_lbMessage->SetText(strMessage);
}

void GameHud::UpdateMessageBox() {
  // Only a box of type e_None, which has no buttons, closes by itself. The others wait for a
  // press.
  if (m_eMessagBoxType != MessageBoxType::e_None || m_lbMessage == nullptr || !m_lbMessage->IsEnabled()) return;
  m_fMessageTime += m_Game.world().time().deltaTime();
  if (m_fMessageTime > kNoticeSeconds) SetMessageBox(false, MessageBoxType::e_Disable, "", MESSAGE_TYPE::e_None);
}

// The box type starts as e_None, so the disabled label is what keeps UpdateMessageBox from timing
// a notice that was never opened.
void GameHud::InitMessageBox() {
  ShowWidget(m_objMessageBox, false);
  ShowWidget(m_ibMessageYes, false);
  ShowWidget(m_ibMessageNo, false);
  ShowWidget(m_ibMessageOK, false);
  // The label is switched off rather than hidden, so opening the box brings it back.
  if (m_lbMessage != nullptr) m_lbMessage->Enable(false);
}

void GameHud::OnPressMessageBoxButton(GameObject& button) {
  // The box closes whichever button was pressed; after that only Yes to the lobby question does
  // anything more.
  SetMessageBox(false, MessageBoxType::e_Disable, "", MESSAGE_TYPE::e_None);
  if (button.name() == "ib_Yes" && m_eMessageType == MESSAGE_TYPE::e_InGame_BacktoLobby) {
    // This way out does not pass through OnPressResume, so the time scale has to be restored here
    // or it would stay at 0.
    m_Game.world().time().SetTimeScale(1.0f);
    m_Game.m_Adverts.OnClickShowRewardVideo();
  }
}

// A new message replaces the one on screen and restarts its five seconds; there is no queue.
void GameHud::SetInstanceMessage(const std::string& strMessage) {
  if (m_lbInstanceMessage == nullptr) return;
  m_lbInstanceMessage->Enable(true);
  m_lbInstanceMessage->Show(true);
  m_fInstanceMessageTime = 0.0f;
  m_lbInstanceMessage->SetText(strMessage);
}

void GameHud::UpdateInstanceMessage() {
  // The label's enabled state doubles as the flag for a message on display, so no separate one has
  // to be kept in step.
  if (m_lbInstanceMessage == nullptr || !m_lbInstanceMessage->IsEnabled()) return;
  m_fInstanceMessageTime += m_Game.world().time().deltaTime();
  if (m_fInstanceMessageTime > kInstantMessageSeconds) {
    m_fInstanceMessageTime = 0.0f;
    m_lbInstanceMessage->Enable(false);
    m_lbInstanceMessage->Show(false);
  }
}

}  // namespace gw
