/*
 * Plays the ending as one timed sequence driven by the seconds added up in m_fAccelator. Start
 * finds the scene's objects and hides what comes later. Then each Update moves the aeroplane, lets
 * the camera follow it and, past the last time mark, hands over to the fade, which in turn starts
 * the credits once the screen is covered. Each stage has a flag or counter that only goes forward,
 * so the sequence cannot step back. Missing widgets or a missing aeroplane are passed over and the
 * timing runs on.
 */
#include "game/game_ending.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "data/graphics_rule.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {
constexpr const char* kLayout = "UI/Ending/Main";
constexpr const char* kPlaneName = "Airplane";
constexpr const char* kCreditName = "CreditPanel";
}  // namespace

void GameEnding::Awake() { m_Root = reflect::ScopedRoot("GameEnding", this); }

void GameEnding::BindScene() {
  World& w = world();
  // A scene file without the layout still gets one, so the ending always has its fade,
  // its credits and its way back.
  if (ui::FindWidget(w, "spr_Fade") == nullptr) w.Instantiate(kLayout);
  // A widget that is not found stays null, which is why each later use checks for it.
  m_sprNight = ui::Find<Sprite>(w, "spr_Night");
  m_sprDayOverBG = ui::Find<Sprite>(w, "spr_DayOverBG");
  m_sprFade = ui::Find<Sprite>(w, "spr_Fade");
  m_ibSkipStffRoll = ui::Find<Button>(w, "ib_SkipStffRoll");
  m_sprSkipStffRoll = ui::Find<Sprite>(w, "spr_SkipStffRoll");
  m_lbSkipStffRoll = ui::Find<Label>(w, "lb_SkipStffRoll");
  if (Widget* credit = ui::FindWidget(w, kCreditName)) m_objCredit = credit->gameObject().ref();
  m_objPlayer = w.Find(kPlaneName);
  if (!m_objPlayer) LogWarning("GameEnding: the scene has no \"{}\"; the flight has nothing to move", kPlaneName);
}

void GameEnding::Start() {
  // Has to come first, since the steps below work on the pointers it fills.
  BindScene();
  DataManager& dm = DataOf(world());
  // 1. The ending's column of the graphics rule. The engine's directional light has no
  // adjustable shadow strength, so the shadow part of level 0 has nothing to act on.
  ApplyGraphicsOption(GraphicsScreen::e_Ending, world());
  // 2.
  if (SoundManager* sound = SoundManager::Of(world())) {
    m_acBGM = sound->LoadAudioClip("Music/bgm_ending");
    m_acPlaneFly = sound->LoadAudioClip("Sound/plane_fly_new");
  }
  // 3.
  dm.m_bResult = false;
  // 4.
  if (m_sprDayOverBG != nullptr) m_sprDayOverBG->Show(false);
  if (m_sprNight != nullptr) m_sprNight->Show(dm.m_bNight);
  // 5.
  if (m_ibSkipStffRoll != nullptr) m_ibSkipStffRoll->Enable(false);
  if (m_sprSkipStffRoll != nullptr) m_sprSkipStffRoll->Show(false);
  if (m_lbSkipStffRoll != nullptr) m_lbSkipStffRoll->Show(false);
  if (m_sprFade != nullptr) m_sprFade->Show(false);
  if (m_objCredit) m_objCredit->SetActive(false);
  // Puts the camera in place before the first Update.
  ControlCamera();
}

// The camera follows after the aeroplane has moved; the other way round it would trail one frame
// behind.
void GameEnding::Update() {
  UpdateAction();
  ControlCamera();
}

void GameEnding::UpdateAction() {
  const float dt = world().time().deltaTime();
  m_fAccelator += dt;
  const float a = m_fAccelator;
  Transform* plane = m_objPlayer ? &m_objPlayer->transform() : nullptr;
  // Lifts straight up in world space, whatever the aeroplane's pitch, on top of its forward
  // flight.
  auto climb = [&](float rate) {
    if (plane != nullptr) plane->Translate(Vector3(0.0f, dt * rate, 0.0f), Space::World);
  };
  // The aeroplane gains 1 unit per second of speed every second.
  if (plane != nullptr) plane->Translate(plane->forward() * (dt * a), Space::World);

  // The latest mark is tested first, because a time past it is past the earlier ones too. The
  // climb goes from 1 to 2 to 15 units per second.
  if (a > FADE_TIME) {
    climb(15.0f);
    UpdateFade(dt);
  } else if (a > CLIMB_TIME) {
    climb(2.0f);
    // The flag makes this happen once. The scene's own sources are stopped before the ending music
    // starts, so the two do not overlap.
    if (!m_bPlaneFlySound) {
      m_bPlaneFlySound = true;
      SoundManager* sound = SoundManager::Of(world());
      if (sound != nullptr) sound->PlayAudioClip(m_acPlaneFly, false);
      if (AudioSource* s = PlaneSource()) s->Stop();
      if (AudioSource* s = OwnSource()) s->Stop();
      if (sound != nullptr) sound->PlayAudioClip(m_acBGM, true, 0.5f);
    }
  } else if (a > LIFT_TIME) {
    climb(1.0f);
  }

  // The volume falls by 1 per second and stops at 0. It ends at CLIMB_TIME, after which that
  // source is stopped.
  if (a > ESCAPE_FADE_TIME && a < CLIMB_TIME) {
    m_fEscapeVolume = std::max(0.0f, m_fEscapeVolume - dt);
    if (AudioSource* s = OwnSource()) s->SetVolume(m_fEscapeVolume);
  }
}

// The first call only shows the sprite fully transparent. After that the alpha grows by 0.4 per
// second, so the screen is covered in about 2.5 seconds, and only then do the credits run.
void GameEnding::UpdateFade(float dt) {
  if (!m_bFadeShown) {
    m_bFadeShown = true;
    if (m_sprFade != nullptr) {
      m_sprFade->SetAlpha(0.0f);
      m_sprFade->Show(true);
    }
    return;
  }
  if (m_fFadeCount < 1.0f) {
    m_fFadeCount = std::min(1.0f, m_fFadeCount + dt * 0.4f);
    if (m_sprFade != nullptr) m_sprFade->SetAlpha(m_fFadeCount);
  }
  if (m_fFadeCount >= 1.0f) UpdateCredits(dt);
}

void GameEnding::UpdateCredits(float dt) {
  if (!m_bEnableCredit) {
    m_bEnableCredit = true;
    m_fCreditCount = CREDIT_START;
    if (m_objCredit) {
      m_objCredit->SetActive(true);
      m_objCredit->transform().SetLocalPosition(Vector3(0.0f, m_fCreditCount, 0.0f));
    }
    // The first call just places the panel at its start; scrolling begins with the next one.
    return;
  }
  // The enabled state serves as the flag here, so the button and its label are switched on once.
  if (m_fCreditCount > CREDIT_SKIP && m_ibSkipStffRoll != nullptr && !m_ibSkipStffRoll->IsEnabled()) {
    m_ibSkipStffRoll->Enable(true);
    if (m_lbSkipStffRoll != nullptr) m_lbSkipStffRoll->Show(true);
  }
  m_fCreditCount += dt * CREDIT_SPEED;
  // The count runs on past CREDIT_END, but the panel stops there.
  if (m_objCredit) m_objCredit->transform().SetLocalPosition(Vector3(0.0f, std::min(m_fCreditCount, CREDIT_END), 0.0f));
}

void GameEnding::ControlCamera() {
  if (!m_objPlayer) return;
  Camera* camera = world().mainCamera();
  if (camera == nullptr) return;
  camera->transform().SetPosition(m_objPlayer->transform().position() + m_vecCameraFixedPos);
}

void GameEnding::OnPressResultPopup() {
  world().LoadScene("Lobby");
}

AudioSource* GameEnding::PlaneSource() const {
  return m_objPlayer ? m_objPlayer->GetComponent<AudioSource>() : nullptr;
}

AudioSource* GameEnding::OwnSource() const { return gameObject().GetComponent<AudioSource>(); }

Vector3 GameEnding::PlanePosition() const { return m_objPlayer ? m_objPlayer->transform().position() : Vector3(0.0f); }

// Gives 0 without a panel, which a scrolling panel may also pass through.
float GameEnding::CreditY() const { return m_objCredit ? m_objCredit->transform().localPosition().y : 0.0f; }

}  // namespace gw
