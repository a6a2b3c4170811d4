/*
 * Plays the opening logo sequence as a small timed state machine. Start finds or builds the
 * widgets; each Update then advances either the logo states or, once m_bFadeOut is set, the final
 * fade, and afterwards pushes the background colour to its sprite. With short frames the run takes
 * about six seconds: two on the first logo, two cross-fading, one on the second logo and one
 * fading out. A widget that was not found is skipped, so the timing and the scene change go on
 * without it.
 */
#include "frontend/company_logo.h"

#include <algorithm>

#include "frontend/frontend_sound.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace gw {

void CompanyLogo::Awake() { m_Root = reflect::ScopedRoot("CompanyLogo", this); }

void CompanyLogo::Start() {
  World& w = world();
  // A layout already in the scene is used as it is; instantiating here regardless would give two
  // sets of the same widget names.
  if (ui::FindWidget(w, "spr_Logo1") == nullptr) w.Instantiate("UI/Frontend/CompanyLogo");
  m_sprLogo1 = ui::Find<Sprite>(w, "spr_Logo1");
  m_sprLogo2 = ui::Find<Sprite>(w, "spr_Logo2");
  m_sprFade = ui::Find<Sprite>(w, "spr_LogoFade");
  m_sprBackground = ui::Find<Sprite>(w, "spr_LogoBackground");
  m_acLogoChange = frontend::LoadClip(world(), "Sound/company/logochange");
  if (m_sprLogo1 != nullptr) {
    m_sprLogo1->Show(true);
    m_sprLogo1->SetAlpha(1.0f);
  }
  if (m_sprLogo2 != nullptr) m_sprLogo2->Show(false);
  if (m_sprFade != nullptr) {
    m_sprFade->SetAlpha(0.0f);
    m_sprFade->Show(false);
  }
  ApplyBackground();
}

void CompanyLogo::Update() {
  const float dt = world().time().deltaTime();
  if (m_bFadeOut) {
    UpdateFadeOut(dt);
  } else {
    UpdateLogo(dt);
  }
  ApplyBackground();
}

void CompanyLogo::UpdateLogo(float dt) {
  switch (m_nLogoState) {
    case 0:
      m_flogoCount += dt;
      // Falling by 1/5.5 a second from 1.0, the channels reach the floor after about 1.85 seconds,
      // before the two-second mark, so pinning red to it in state 1 normally shows no jump.
      m_fBGColorR = std::max(BG_RED_FLOOR, m_fBGColorR - dt / 5.5f);
      m_fBGColorG = std::max(BG_RED_FLOOR, m_fBGColorG - dt / 5.5f);
      m_fBGColorB = std::max(BG_RED_FLOOR, m_fBGColorB - dt / 5.5f);
      if (m_flogoCount > 2.0f) {
        m_nLogoState = 1;
        if (m_sprLogo2 != nullptr) {
          m_sprLogo2->SetAlpha(0.0f);
          m_sprLogo2->Show(true);
        }
        frontend::PlayClip(world(), m_acLogoChange, false);
      }
      break;
    case 1:
    case 2:
      m_fBGColorR = BG_RED_FLOOR;
      // From 0.664 at 0.25 a second, green and blue need about 2.7 seconds to reach zero, so they
      // get there during state 2 and leave a plain red.
      m_fBGColorG = std::max(0.0f, m_fBGColorG - dt * 0.25f);
      m_fBGColorB = std::max(0.0f, m_fBGColorB - dt * 0.25f);
      if (m_nLogoState == 1) {
        m_flogoChangeCount = std::min(1.0f, m_flogoChangeCount + dt * 0.5f);
        if (m_sprLogo1 != nullptr) m_sprLogo1->SetAlpha(1.0f - m_flogoChangeCount);
        if (m_sprLogo2 != nullptr) m_sprLogo2->SetAlpha(m_flogoChangeCount);
        if (m_flogoChangeCount >= 1.0f) {
          m_nLogoState = 2;
          if (m_sprLogo1 != nullptr) m_sprLogo1->Show(false);
        }
      } else {
        m_flogo2Count += dt;
        if (m_flogo2Count > 1.0f) {
          m_nLogoState = 3;
          m_bFadeOut = true;
          m_fFadeCount = 0.0f;
          if (m_sprFade != nullptr) {
            m_sprFade->SetAlpha(0.0f);
            m_sprFade->Show(true);
          }
        }
      }
      break;
    default:
      break;
  }
}

void CompanyLogo::UpdateFadeOut(float dt) {
  // A non-empty name marks the scene as already asked for, so further updates do not call
  // LoadScene again.
  if (!m_strNextScene.empty()) return;
  m_fFadeCount += dt;
  if (m_sprFade != nullptr) m_sprFade->SetAlpha(std::min(1.0f, m_fFadeCount));
  if (m_fFadeCount > 1.0f) {
    m_strNextScene = "Title";
    world().LoadScene(m_strNextScene);
  }
}

void CompanyLogo::ApplyBackground() {
  if (m_sprBackground != nullptr) m_sprBackground->SetColour(Colour{m_fBGColorR, m_fBGColorG, m_fBGColorB, 1.0f});
}

}  // namespace gw
