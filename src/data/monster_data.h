#pragma once

#include "platform/reflect/type_info.h"

namespace gw {

// Zombie strength by story day, computed in single precision.
class MonsterData {
 public:
  float m_fHP = 24.0f;
  float m_fAttack = 1.4f;

  float GetHP(int nDay) const;      // ((d * 4) * 0.22 + 1) * m_fHP
  float GetAttack(int nDay) const;  // ((d * 4) * 0.12 + 1) * m_fAttack
};

const reflect::TypeInfo& ReflectType(const MonsterData*);

}  // namespace gw
