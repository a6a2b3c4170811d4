#include "account/player.h"

#include <algorithm>

namespace gw {
namespace {
bool InSlots(int nSlot) { return nSlot >= 0 && nSlot < Character::MAX_WEAPON_SLOT; }
}  // namespace

// A negative count of extra magazines (only a damaged save has one) adds none.
int32_t Player::GetAddMagazine(int nSlot) const {
  return InSlots(nSlot) ? std::max(0, m_nAddMagazine[static_cast<size_t>(nSlot)]) : 0;
}

void Player::SetAddMagazine(int nSlot, int32_t n) {
  if (InSlots(nSlot)) m_nAddMagazine[static_cast<size_t>(nSlot)] = n;
}

EquipedWeapons Player::GetEquipWeapon(int nSlot) const {
  return InSlots(nSlot) ? m_EquipWeapon[static_cast<size_t>(nSlot)] : EquipedWeapons{};
}

void Player::SetEquipWeapon(int nSlot, const EquipedWeapons& weapon) {
  if (InSlots(nSlot)) m_EquipWeapon[static_cast<size_t>(nSlot)] = weapon;
}

}  // namespace gw
