#pragma once

// Fixed poses of the weapon in the character's hands and of the muzzle point, one per
// weapon type.

#include "data/enums.h"
#include "platform/math/vector.h"
#include "platform/reflect/type_info.h"

namespace gw {

// Local position and rotation (Euler degrees) of the weapon root joint per weapon type.
class WeaponTransform {
 public:
  Vector3 PistolPos{-0.49f, -0.77f, 1.55f};
  Vector3 PistolRot{27.5f, 121.0f, -37.6f};
  Vector3 ShotgunPos{-0.14f, -0.8f, 1.27f};
  Vector3 ShotgunRot{17.0f, 108.7f, -34.0f};
  Vector3 M4Pos{-0.31f, -0.53f, 1.56f};
  Vector3 M4Rot{34.1f, 119.8f, -36.1f};
  Vector3 AK47Pos{-0.31f, -0.53f, 1.56f};
  Vector3 AK47Rot{34.1f, 119.8f, -36.1f};
  Vector3 UZIPos{-0.21f, -0.5f, 1.49f};
  Vector3 UZIRot{34.1f, 119.8f, -36.1f};
  Vector3 RiflePos{-0.67f, -1.75f, -0.1f};
  Vector3 RifleRot{-1.4f, 97.0f, 25.33f};
  Vector3 SniperPos{-0.67f, -1.75f, -0.1f};
  Vector3 SniperRot{-1.4f, 97.0f, 25.33f};

  // The pose of a weapon type 1..7; false (outputs untouched) for any other type.
  bool Get(WEAPON_TYPE eType, Vector3* pPos, Vector3* pRot) const;
};

// Local position of the game controller's gunfire point under the character.
class FirePosition {
 public:
  Vector3 PistolPos{0.0f, 1.65f, 1.8f};
  Vector3 ShotgunPos{0.3f, 1.6f, 2.0f};
  Vector3 M4Pos{0.45f, 1.5f, 1.8f};
  Vector3 AK47Pos{0.5f, 1.45f, 1.8f};
  Vector3 UZIPos{0.55f, 1.5f, 1.8f};
  Vector3 RiflePos{0.55f, 1.55f, 2.5f};
  Vector3 SniperPos{0.6f, 1.55f, 2.5f};

  // The point of a weapon type 1..7; false (output untouched) for any other type.
  bool Get(WEAPON_TYPE eType, Vector3* pPos) const;
};

const reflect::TypeInfo& ReflectType(const WeaponTransform*);
const reflect::TypeInfo& ReflectType(const FirePosition*);

}  // namespace gw
