#pragma once

// Weapons in a game: the in-game records built from the equipped weapons, slot
// selection, the fire-rate and reload timers, the ammunition labels, the action step with
// its attacks (firing, punching; the grenade throw belongs to the items), the damage roll
// of a shot and the weapon buttons.

#include <array>
#include <cstdint>

#include "actors/weapon_poses.h"
#include "data/enums.h"
#include "data/table_records.h"
#include "game/game_part.h"
#include "platform/ui/widgets.h"

namespace gw {

class PlayerControl;
class Transform;

class GameWeapons : public GamePart {
 public:
  using GamePart::GamePart;

  void Bind();
  void SetEquipWeapon();
  void SetWeapon(int nSlot, bool WeaponView, bool bFirstLoad);
  // Every slot's magazines full again (an ammunition box).
  void SetAmmoBox();
  // nMagazines more spare magazines for every slot (a picked-up magazine item).
  void AddMagazines(int nMagazines);
  void UpdateFire();
  void UpdateBullet();
  void UpdateAction();
  void SetPunch();
  void StartReload();
  void OnButtonFirePress();
  void OnButtonFireRelease();
  void OnButtonPunchPress();
  void OnButtonPunchRelease();
  void OnButtonReloadWeapon();
  void OnButtonChangeWeapon();
  // Rolls the damage of one shot of a weapon slot into the selected character's attack.
  void SetPlayerToMonsterDamage(int nWeaponSlot);

  // The weapon rules as plain functions (also used by tests and tools).
  // The in-game record of one equipped weapon: the table row, the weapon's level and
  // durability, the magazine bonus of the equipped items, and the item and character
  // damage factors (1 when they do not apply).
  static Weapons WeaponRecord(const Weapons& table, int nLevel, int nDurability, int nMagazineBonus,
                              float fItemFactor, float fCharFactor);
  // The damage item and the character slot with the bonus of a weapon type (0 and -1 for
  // types without them).
  static int DamageItemOf(WEAPON_TYPE eType);
  static int BonusCharacterSlotOf(WEAPON_TYPE eType);
  // One shot's damage from the draws b (spread percent), s (0 adds, 1 takes away) and r
  // (0..99, critical below fCritical).
  static int ShotDamage(int nDamage, int b, int s, int r, float fCritical);
  // The bullet resource of a weapon type.
  static const char* BulletResource(WEAPON_TYPE eType);


  std::array<Weapons, 3> m_stWeapon{};
  std::array<int32_t, 3> m_nLeftBullet{};
  int32_t m_nWeaponSelectSlot = 1;
  WEAPON_TYPE m_eWeaponType = WEAPON_TYPE::e_PISTOL;
  ATTACK_STATUS m_eAttackStatus = ATTACK_STATUS::e_STOP;
  float m_fReFire = 0.2f;
  float m_fReFireTime = 0.0f;
  bool m_bReFire = true;
  float m_fReload = 3.0f;
  float m_fReloadTime = 0.0f;
  bool m_bReload = false;
  float m_fUpdateBullet = 0.0f;
  float m_fCritical = 10.0f;
  bool m_bPunch = false;
  float m_fPunchTime = 0.0f;
  FirePosition m_FirePosition;
  Transform* m_objGunfirePosition = nullptr;
  Sprite* m_sprGunPic = nullptr;
  Label* m_lbMagazine = nullptr;
  Label* m_lbBullet = nullptr;
  Label* m_lbReload = nullptr;
  Sprite* m_sprReload = nullptr;

 private:
  void FireWeapon(PlayerControl& player, bool bMove, bool bWeaponShown);
  void StartPunch(PlayerControl& player, bool bMove, bool bWeaponShown);
  void UpdatePunchTimer(PlayerControl* player, bool bMove);
};

}  // namespace gw
