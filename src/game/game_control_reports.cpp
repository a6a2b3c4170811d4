// The game's side of the actors' reports (actors/game_reports.h).

#include "game/game_control.h"

namespace gw {

// The tallies live in m_Results; this and the other counting reports only pass the event on.
void GameControl::OnZombieSpawned() { m_Results.CountZombieSpawned(); }
void GameControl::OnZombieHit(ZombieHitBy eBy) { m_Results.CreditHit(eBy); }
void GameControl::OnZombieKilled(const ZombieKill& kill) { m_Results.CreditKill(kill); }
void GameControl::OnZombiesCalled(int nCount, float fDistance) { SpawnNormalZombies(nCount, fDistance); }
// The answer tells the caller whether the item was taken; false means no use or no free slot.
bool GameControl::OnItemPickedUp(int nItemID) { return SetEquipDropItem(nItemID); }
// Refills all three weapons, not only the selected one.
void GameControl::OnAmmunitionBox() { SetAmmoBox(); }
void GameControl::OnMoneyPickedUp(int nGold, int nFreeCash) { m_Results.CreditMoney(nGold, nFreeCash); }
void GameControl::OnShotFired() { m_Results.CountShotFired(); }
void GameControl::OnInstantMessage(const std::string& strMessage) { SetInstanceMessage(strMessage); }
WEAPON_TYPE GameControl::SelectedWeaponType() const { return m_Weapons.m_eWeaponType; }

}  // namespace gw
