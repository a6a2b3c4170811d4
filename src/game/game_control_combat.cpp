// The combat steps the frame calls in their places: weapon records and timers, the
// action step's attacks, items, the result and the adverts. Only what the rest of the
// game leans on today is here (timers, attack states, the result flag, leaving for the
// lobby); weapons, items, scoring and adverts fill these in.

#include "actors/player_control.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

void GameControl::InitADS() {}

void GameControl::SetEquipWeapon() {}

void GameControl::SetWeapon(int nSlot, bool WeaponView, bool bFirstLoad) {
  if (nSlot < 0 || nSlot > 2) return;
  const Weapons& w = m_stWeapon[nSlot];
  m_fReFire = w.fRefire;
  m_fReFireTime = 0.0f;
  m_bReFire = true;
  m_fReload = w.fReload;
  m_fReloadTime = 0.0f;
  m_bReload = false;
  if (m_lbReload != nullptr) m_lbReload->Show(false);
  if (m_sprReload != nullptr) m_sprReload->Show(false);
  m_fCritical = w.fCritical;
  m_eWeaponType = w.eType;
  if (m_sprGunPic != nullptr) m_sprGunPic->SetSpriteName("Gun_" + w.strPicture);
  Vector3 muzzle;
  if (m_objGunfirePosition != nullptr && m_FirePosition.Get(m_eWeaponType, &muzzle)) {
    m_objGunfirePosition->SetLocalPosition(muzzle);
  }
  if (!bFirstLoad) {
    if (PlayerControl* p = Player()) p->SetWeapon(m_eWeaponType, WeaponView);
  }
}

void GameControl::SetEquipItem() {}

void GameControl::UpdateFire() {
  if (m_bResult || m_bPlayerDead) return;
  const float dt = world().time().deltaTime();
  if (!m_bReFire) {
    m_fReFireTime += dt;
    if (m_fReFireTime > m_fReFire) {
      m_fReFireTime = 0.0f;
      m_bReFire = true;
    }
  }
  if (m_bReload) {
    m_fReloadTime += dt;
    if (m_fReloadTime > m_fReload) {
      m_fReloadTime = 0.0f;
      m_bReload = false;
      if (m_lbReload != nullptr) m_lbReload->Show(false);
      if (m_sprReload != nullptr) m_sprReload->Show(false);
    }
    if (m_sprReload != nullptr && m_fReload > 0.0f) m_sprReload->SetFillAmount(1.0f - m_fReloadTime / m_fReload);
  }
}

void GameControl::UpdateBullet() {}

void GameControl::UpdateAction() {
  if (m_bResult || m_bPlayerDead) return;
  if (!UpdateMovement()) return;
}

void GameControl::SetPunch() {
  m_bPunch = false;
  m_fPunchTime = 0.0f;
}

void GameControl::OnButtonFirePress() {
  if (m_bResult || m_bPlayerDead || m_bPunch) return;
  m_eAttackStatus = ATTACK_STATUS::e_GUN;
}

void GameControl::OnButtonFireRelease() {
  m_eAttackStatus = ATTACK_STATUS::e_STOP;
  if (PlayerControl* p = Player()) p->SetUsedWeapon(false);
}

void GameControl::OnButtonPunchPress() {
  if (m_bResult || m_bPlayerDead || m_bPunch) return;
  m_fPunchTime = 0.0f;
  m_bPunch = true;
  m_eAttackStatus = ATTACK_STATUS::e_PUNCH;
}

void GameControl::OnButtonPunchRelease() {
  SetPunch();
  m_eAttackStatus = ATTACK_STATUS::e_STOP;
}

void GameControl::OnButtonReloadWeapon() {}

void GameControl::OnButtonChangeWeapon() {}

void GameControl::OnGrenadeThrow() {
  if (m_bResult || m_bPlayerDead || m_bReload || m_bGrenade) return;
  m_fGrenadeTime = 0.0f;
  m_bGrenade = true;
  m_eAttackStatus = ATTACK_STATUS::e_GRANADE;
}

void GameControl::OnPressItemSlot(GameObject& /*button*/) {}

bool GameControl::SetEquipDropItem(int /*nItemID*/) { return false; }

void GameControl::SetAmmoBox() {}

void GameControl::InitResult() {
  m_bResult = false;
  m_bResultPopup = false;
  if (m_objResultPopup != nullptr) m_objResultPopup->Show(false);
  DataManager::Instance().ResetGameCounters();
}

void GameControl::SetResult(bool bResult) {
  // Only the first call of a game counts (death after the night ran out changes nothing).
  if (!bResult || m_bResult) return;
  m_bResult = true;
  DataManager::Instance().m_bResult = true;
  if (m_MiniMapCamera != nullptr) m_MiniMapCamera->SetEnabled(false);
}

void GameControl::UpdateResult() {}

void GameControl::UpdateCombo() {}

void GameControl::UpdateADSReward() {}

void GameControl::UpdateADSInter() {}

void GameControl::OnClickShowRewardVideo() {
  // Leaving the game goes to the lobby; the game's counters are not credited on this path.
  world().LoadScene("Lobby");
}

}  // namespace gw
