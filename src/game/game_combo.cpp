// The running combo: the caption and two digits that show while the combo window is
// open, fade out and close it.

#include <algorithm>
#include <string>

#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_results.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

constexpr float kOpaqueUntil = 0.7f;
constexpr float kShownUntil = 1.2f;
constexpr float kWindowCloses = 1.5f;
constexpr int kMaxShownCombo = 99;

}  // namespace

std::array<std::string, 2> GameResults::ComboDigitSprites(int nCombo) {
  const int n = std::clamp(nCombo, 0, kMaxShownCombo);
  return {"text_combo_" + std::to_string(n / 10), "text_combo_" + std::to_string(n % 10)};
}

void GameResults::SetCombo(int nCombo, float fAlpha, bool bEnable) {
  const std::array<std::string, 2> digits = ComboDigitSprites(nCombo);
  Sprite* const sprites[3] = {m_sprComboText, m_sprComboCount10, m_sprComboCount1};
  for (Sprite* s : sprites) {
    if (s == nullptr) continue;
    s->Show(bEnable);
    s->SetColour(Colour{});
    s->SetAlpha(fAlpha);
  }
  if (m_sprComboCount10 != nullptr) m_sprComboCount10->SetSpriteName(digits[0]);
  if (m_sprComboCount1 != nullptr) m_sprComboCount1->SetSpriteName(digits[1]);
}

void GameResults::UpdateCombo() {
  // A reload holds the window open: its age stands still until the weapon is ready.
  if (m_bResult || m_Game.m_Weapons.m_bReload) return;
  DataManager& dm = DataOf(world());
  if (!dm.m_bComboFlag) return;
  dm.m_fComboFalgCount += m_Game.world().time().deltaTime();
  const float age = dm.m_fComboFalgCount;
  if (age <= kShownUntil) {
    if (dm.m_nCombo > 1) {
      if (age <= kOpaqueUntil) {
        SetCombo(dm.m_nCombo, 1.0f, true);
      } else {
        SetCombo(dm.m_nCombo, (kShownUntil - age) * 2.0f, true);
      }
    }
  } else if (m_sprComboText != nullptr && m_sprComboText->IsVisible()) {
    SetCombo(0, 1.0f, false);
  }
  if (age > kWindowCloses) {
    dm.m_nCombo = 0;
    dm.m_fComboFalgCount = 0.0f;
    dm.m_bComboFlag = false;
  }
}

}  // namespace gw
