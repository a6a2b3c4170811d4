/*
 * Finds the stored pose values for a weapon type. Both Get methods first choose pointers to the
 * matching fields in a switch and copy through the output pointers afterwards, so an unknown type
 * returns before anything is written.
 */
#include "actors/weapon_poses.h"

namespace gw {

bool WeaponTransform::Get(WEAPON_TYPE eType, Vector3* pPos, Vector3* pRot) const {
  const Vector3* pos = nullptr;
  const Vector3* rot = nullptr;
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: pos = &PistolPos; rot = &PistolRot; break;
    case WEAPON_TYPE::e_SHOTGUN: pos = &ShotgunPos; rot = &ShotgunRot; break;
    case WEAPON_TYPE::e_AK47: pos = &AK47Pos; rot = &AK47Rot; break;
    case WEAPON_TYPE::e_M4: pos = &M4Pos; rot = &M4Rot; break;
    case WEAPON_TYPE::e_UZI: pos = &UZIPos; rot = &UZIRot; break;
    case WEAPON_TYPE::e_RIPLE: pos = &RiflePos; rot = &RifleRot; break;
    case WEAPON_TYPE::e_SNIPER: pos = &SniperPos; rot = &SniperRot; break;
    default: return false;
  }
  // Either output may be null when the caller needs just one of the two; the function still
  // returns true.
  if (pPos != nullptr) *pPos = *pos;
  if (pRot != nullptr) *pRot = *rot;
  return true;
}

bool FirePosition::Get(WEAPON_TYPE eType, Vector3* pPos) const {
  const Vector3* pos = nullptr;
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: pos = &PistolPos; break;
    case WEAPON_TYPE::e_SHOTGUN: pos = &ShotgunPos; break;
    case WEAPON_TYPE::e_AK47: pos = &AK47Pos; break;
    case WEAPON_TYPE::e_M4: pos = &M4Pos; break;
    case WEAPON_TYPE::e_UZI: pos = &UZIPos; break;
    case WEAPON_TYPE::e_RIPLE: pos = &RiflePos; break;
    case WEAPON_TYPE::e_SNIPER: pos = &SniperPos; break;
    default: return false;
  }
  // A null pPos turns the call into a plain test of whether the type has a point.
  if (pPos != nullptr) *pPos = *pos;
  return true;
}

}  // namespace gw
