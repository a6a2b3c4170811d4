#include "data/monster_data.h"

namespace gw {

// Each step is rounded to float on purpose: the balance numbers (45.12 hit points on day 1,
// 552 on day 25) were tuned against single-precision results.
float MonsterData::GetHP(int nDay) const {
  const float days = static_cast<float>(nDay * 4);
  const float scale = days * 0.22f + 1.0f;
  return scale * m_fHP;
}

float MonsterData::GetAttack(int nDay) const {
  const float days = static_cast<float>(nDay * 4);
  const float scale = days * 0.12f + 1.0f;
  return scale * m_fAttack;
}

}  // namespace gw
