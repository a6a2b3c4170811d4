/*
 * Shows a hit as four digit sprites under the UI root. SetDamage picks the digits, hides leading
 * zeros and restarts the timer; Update then moves the number from the anchor in m_vecPosition
 * until the timer passes 1 and SetEnable hides it. Start and SetDamage both bind the sprites,
 * since either may come first.
 */
#include "actors/monster_damage_view.h"

#include "actors/actor_links.h"

#include <array>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {
constexpr std::array<const char*, 4> kDigitNames = {"Number1000", "Number100", "Number10", "Number1"};

// A missing child or Sprite gives an empty ref, which the callers test before use.
Ref<Sprite> DigitSprite(GameObject& root, const char* name) {
  Transform* t = root.transform().FindDescendant(name);
  if (t == nullptr) return nullptr;
  Sprite* s = t->gameObject().GetComponent<Sprite>();
  return s != nullptr ? t->gameObject().ref(s) : Ref<Sprite>();
}
}  // namespace

void MonsterDamageView::BindSprites() {
  m_sprNumber1000 = DigitSprite(gameObject(), kDigitNames[0]);
  m_sprNumber100 = DigitSprite(gameObject(), kDigitNames[1]);
  m_sprNumber10 = DigitSprite(gameObject(), kDigitNames[2]);
  m_sprNumber1 = DigitSprite(gameObject(), kDigitNames[3]);
}

void MonsterDamageView::Start() {
  BindSprites();
  m_UIRoot = world().Find("UI Root");
  if (m_UIRoot != nullptr) transform().SetParent(&m_UIRoot->transform(), false);
  SetEnable(false);
  // Cyan digits: the (0, 128, 128) tint saturates to full green and blue.
  for (Ref<Sprite>* s : {&m_sprNumber1000, &m_sprNumber100, &m_sprNumber10, &m_sprNumber1}) {
    if (*s != nullptr) (*s)->SetColour(Colour{0.0f, 1.0f, 1.0f, 1.0f});
  }
}

void MonsterDamageView::SetEnable(bool bEnable) {
  m_bEnable = bEnable;
  for (Ref<Sprite>* s : {&m_sprNumber1000, &m_sprNumber100, &m_sprNumber10, &m_sprNumber1}) {
    if (*s != nullptr) (*s)->Show(bEnable);
  }
}

// The value is clamped to 0..9999. For 57 the thousands and hundreds are hidden, the offset is
// -0.04 and the digits are 0, 0, 5, 7. Zero still shows its last digit.
void MonsterDamageView::SetDamage(int nDamage) {
  if (m_sprNumber1 == nullptr) BindSprites();  // a hit before the first frame
  // Shows all four digits, so it must run before the branches that hide the leading ones.
  SetEnable(true);
  m_fViewCount = 0.0f;
  int n = nDamage > 9999 ? 9999 : (nDamage < 0 ? 0 : nDamage);
  if (n < 10) {
    if (m_sprNumber1000 != nullptr) m_sprNumber1000->Show(false);
    if (m_sprNumber100 != nullptr) m_sprNumber100->Show(false);
    if (m_sprNumber10 != nullptr) m_sprNumber10->Show(false);
    m_fDamageFixedPos = -0.06f;
  } else if (n < 100) {
    if (m_sprNumber1000 != nullptr) m_sprNumber1000->Show(false);
    if (m_sprNumber100 != nullptr) m_sprNumber100->Show(false);
    m_fDamageFixedPos = -0.04f;
  } else if (n < 1000) {
    if (m_sprNumber1000 != nullptr) m_sprNumber1000->Show(false);
    m_fDamageFixedPos = -0.02f;
  } else {
    m_fDamageFixedPos = 0.0f;
  }
  const int digits[4] = {n / 1000, (n % 1000) / 100, (n % 100) / 10, n % 10};
  Ref<Sprite>* sprites[4] = {&m_sprNumber1000, &m_sprNumber100, &m_sprNumber10, &m_sprNumber1};
  for (int i = 0; i < 4; ++i) {
    if (*sprites[i] != nullptr) (*sprites[i])->SetSpriteName("text_combo_" + std::to_string(digits[i]));
  }
}

void MonsterDamageView::Update() {
  if (!m_bEnable) return;
  // At 3.5 per second the count passes 1 after about 0.29 seconds, while the height offset grows
  // from 0.05 to about 0.10.
  m_fViewCount += 3.5f * world().time().deltaTime();
  m_vecFixedPos = Vector3(m_fDamageFixedPos + 0.15f, m_fViewCount * 0.05f + 0.05f, 0.0f);
  if (m_fViewCount > 1.0f) SetEnable(false);
  // Anchor and offset are added first and scaled together, so both are in the same units.
  transform().SetPosition((m_vecPosition + m_vecFixedPos) * actor_links::UiUnitScale(world()));
}

}  // namespace gw
