/*
 * Runs the character's three weapon slots and the punch: builds each slot's figures from the
 * tables and equipment, keeps loaded and spare bullets, and times refire and reload. The buttons
 * mostly just set the attack status; UpdateAction turns that status into shots, punches or grenade
 * throws frame by frame, while UpdateFire lifts the refire and reload locks that hold the next
 * shot back. SetEquipWeapon has to fill the slots before SetWeapon is called with bFirstLoad,
 * which loads them from those figures. After that the selected slot index ties firing, reloading
 * and the labels to the same record.
 */
#include <string>

#include "account/account.h"
#include "actors/bullet_controller.h"
#include "actors/player_control.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_weapons.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/random/random.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/math/saturating.h"

namespace gw {

namespace {
constexpr float kPunchSeconds = 0.48f;
constexpr float kLabelInterval = 0.1f;
// Spare magazines above this show as unlimited.
constexpr int kUnlimitedMagazines = 1000;
// Equipped items whose gauges add spare magazines; SetEquipWeapon sums them.
constexpr int kMagazineItems[] = {1201, 1202, 1203};

bool ItemEquipped(const Player& player, int nItemID) {
  for (const EquipedItems& item : player.m_EquipedItems) {
    if (item.nID == nItemID) return true;
  }
  return false;
}

// The sound tables are indexed from the pistol (type 1) at 0.
int SoundIndex(WEAPON_TYPE eType) { return static_cast<int>(eType) - 1; }
}  // namespace

// ---------------------------------------------------------------- rules

int GameWeapons::DamageItemOf(WEAPON_TYPE eType) {
  // Gives the item whose gauge raises this weapon's damage. A result of 0 makes SetEquipWeapon
  // skip the character bonus as well, so a pistol gets neither.
  switch (eType) {
    case WEAPON_TYPE::e_SHOTGUN: return 1004;
    case WEAPON_TYPE::e_AK47: return 1001;
    case WEAPON_TYPE::e_M4: return 1002;
    case WEAPON_TYPE::e_UZI: return 1003;
    case WEAPON_TYPE::e_RIPLE:
    case WEAPON_TYPE::e_SNIPER: return 1005;
    default: return 0;
  }
}

int GameWeapons::BonusCharacterSlotOf(WEAPON_TYPE eType) {
  // The character slot that earns the damage bonus with this weapon. -1 stands for no such slot.
  switch (eType) {
    case WEAPON_TYPE::e_SHOTGUN: return 3;
    case WEAPON_TYPE::e_AK47:
    case WEAPON_TYPE::e_M4: return 0;
    case WEAPON_TYPE::e_UZI: return 1;
    case WEAPON_TYPE::e_RIPLE:
    case WEAPON_TYPE::e_SNIPER: return 2;
    default: return -1;
  }
}

Weapons GameWeapons::WeaponRecord(const Weapons& table, int nLevel, int nDurability, int nMagazineBonus,
                                  float fItemFactor, float fCharFactor) {
  // Single precision throughout and truncation toward zero, so a record matches the
  // figures the lobby shows for the same weapon.
  nLevel = UsableWeaponLevel(nLevel);
  // Growth counts from level 1, where g is 0 and the table's times, bullets, accuracy and critical
  // value pass through unchanged. At level 3, g is 2: times shrink to 0.9, 20 bullets become 24,
  // accuracy gains 2 and the critical value gains 1.
  const float g = static_cast<float>(nLevel - 1);
  const float fTimeFactor = 1.0f - g * 0.05f;
  Weapons w;
  w.nID = table.nID;
  w.nLevel = nLevel;
  w.strName = table.strName;
  w.strPicture = table.strPicture;
  w.nDurability = nDurability;
  w.nBullet = static_cast<int32_t>((g * 0.1f + 1.0f) * static_cast<float>(table.nBullet));
  w.nMagazine = SaturatingAdd(table.nMagazine, nMagazineBonus);
  w.fReload = fTimeFactor * table.fReload;
  w.fRefire = fTimeFactor * table.fRefire;
  // Both factors are multipliers with 1.0 as neutral, and 0.9 applies at every level. A table
  // damage of 100 with neutral factors gives a base of 90, which level 3 raises to 99. Reordering
  // these products can change the rounding, and the truncation below can turn that into a whole
  // point.
  const float fBase = fCharFactor * static_cast<float>(table.nDamage) * fItemFactor * 0.9f;
  w.nDamage = static_cast<int32_t>((g * 0.05f + 1.0f) * fBase);
  w.nAccurate = table.nAccurate + nLevel - 1;
  w.fCritical = g * 0.5f + table.fCritical;
  w.nDamageRange = table.nDamageRange;
  w.eType = table.eType;
  return w;
}

int GameWeapons::ShotDamage(int nDamage, int b, int s, int r, float fCritical) {
  // b is a percentage of the damage and s picks its sign: 80 with b = 10 gives 88 for s = 0 and 72
  // otherwise. A critical hit doubles the result after the spread, so 88 becomes 176.
  const float fSpread = static_cast<float>(nDamage) * static_cast<float>(b) / 100.0f;
  float fDamage = s == 0 ? static_cast<float>(nDamage) + fSpread : static_cast<float>(nDamage) - fSpread;
  // With r drawn from 0 to 99 the critical value works as a percentage, but fractions round up:
  // 2.5 is met by 0, 1 and 2, three draws in a hundred.
  if (static_cast<float>(r) < fCritical) fDamage *= 2.0f;
  return static_cast<int>(fDamage);
}

const char* GameWeapons::BulletResource(WEAPON_TYPE eType) {
  switch (eType) {
    case WEAPON_TYPE::e_RIPLE:
    case WEAPON_TYPE::e_SNIPER: return "Bullet/bullet_sniper";
    case WEAPON_TYPE::e_PISTOL: return "Bullet/bullet_pistol";
    case WEAPON_TYPE::e_SHOTGUN: return "Bullet/bullet_shotgun";
    default: return "Bullet/bullet_rifle";
  }
}

// ---------------------------------------------------------------- set-up and selection

void GameWeapons::Bind() {
  World& world = m_Game.world();
  static constexpr ui::WidgetField<GameWeapons, Label> kLabels[] = {{"lb_Magazine", &GameWeapons::m_lbMagazine},
                                                                    {"lb_Bullet", &GameWeapons::m_lbBullet},
                                                                    {"lb_Reload", &GameWeapons::m_lbReload}};
  static constexpr ui::WidgetField<GameWeapons, Sprite> kSprites[] = {{"spr_GunPic", &GameWeapons::m_sprGunPic},
                                                                      {"spr_Reload", &GameWeapons::m_sprReload}};
  // The widget pointers filled here are tested for null at each use in the other methods, so new
  // code using them should do the same.
  ui::BindWidgets(world, *this, kSprites);
  ui::BindWidgets(world, *this, kLabels);
}

void GameWeapons::SetEquipWeapon() {
  DataManager& dm = DataOf(world());
  Account& account = dm.GetAccount();
  const gw::Player& player = account.GetPlayer();
  const ItemData& items = dm.GetItemData();
  const WeaponData& table = dm.GetWeaponData();

  int nMagazineBonus = 0;
  for (int id : kMagazineItems) {
    // The sum goes to all three slots alike, whatever weapon each one holds.
    if (ItemEquipped(player, id)) nMagazineBonus += items.GetGauge(id);
  }

  for (int i = 0; i < 3; ++i) {
    const EquipedWeapons& equip = player.m_EquipWeapon[i];
    Weapons row;
    if (const Weapons* found = table.Find(equip.nID)) {
      row = *found;
    } else {
      // An unknown id reads as zeros, as every table lookup does.
      row = Weapons{};
      row.nMagazine = row.nBullet = row.nDamage = row.nDamageRange = row.nAccurate = 0;
      row.fReload = row.fRefire = row.fCritical = 0.0f;
      row.eType = WEAPON_TYPE::e_NONE;
    }
    float fItem = 1.0f;
    float fChar = 1.0f;
    const int nDamageItem = DamageItemOf(row.eType);
    if (nDamageItem != 0) {
      // The gauge is a percentage on top of 100, so a gauge of 20 gives a factor of 1.2.
      if (ItemEquipped(player, nDamageItem)) fItem = static_cast<float>(items.GetGauge(nDamageItem) + 100) * 0.01f;
      if (account.m_nCharSelectSlot == BonusCharacterSlotOf(row.eType)) fChar = 1.05f;
    }
    // Replaces the whole slot, including the current bullet and magazine counts, which
    // WeaponRecord does not set. They have to be loaded again afterwards.
    m_stWeapon[i] = WeaponRecord(row, equip.nLevel, equip.nDurability, nMagazineBonus, fItem, fChar);
    // Puts the equipped id back, since an unknown one has no table row to take it from.
    // OnButtonChangeWeapon treats an id of 0 or less as an empty slot.
    m_stWeapon[i].nID = equip.nID;
  }
}

void GameWeapons::SetWeapon(int nSlot, bool WeaponView, bool bFirstLoad) {
  if (nSlot < 0 || nSlot > 2) return;
  const Weapons& w = m_stWeapon[nSlot];
  // Starts the weapon ready to fire and drops any reload under way. If the reload kept running,
  // UpdateFire would finish it on whichever slot is selected by then.
  m_fReFire = w.fRefire;
  m_fReFireTime = 0.0f;
  m_bReFire = true;
  m_fReload = w.fReload;
  m_fReloadTime = 0.0f;
  m_bReload = false;
  if (m_lbReload != nullptr) m_lbReload->Show(false);
  if (m_sprReload != nullptr) m_sprReload->Show(false);
  // Copied out of the slot, because SetPlayerToMonsterDamage and FireWeapon read these members and
  // not the record. They are right only if the selected slot is the one passed here.
  m_fCritical = w.fCritical;
  m_eWeaponType = w.eType;
  if (m_sprGunPic != nullptr) m_sprGunPic->SetSpriteName("Gun_" + w.strPicture);
  Vector3 muzzle;
  if (m_objGunfirePosition != nullptr && m_FirePosition.Get(m_eWeaponType, &muzzle)) {
    m_objGunfirePosition->SetLocalPosition(muzzle);
  }
  if (bFirstLoad) {
    const gw::Player& player = DataOf(world()).GetAccount().GetPlayer();
    // The first load fills all three slots, not only nSlot, and leaves the character's weapon
    // alone. Spare bullets come on top of the loaded ones: 30 bullets and 4 magazines give 30
    // loaded and 120 spare.
    for (int s = 0; s < 3; ++s) {
      Weapons& slot = m_stWeapon[s];
      slot.nCurrMagazine = SaturatingAdd(slot.nMagazine, player.GetAddMagazine(s));
      slot.nCurrBullet = slot.nBullet;
      m_nLeftBullet[s] = SaturatingMul(slot.nCurrBullet, slot.nCurrMagazine);
    }
  } else if (PlayerControl* p = m_Game.Player()) {
    p->SetWeapon(m_eWeaponType, WeaponView);
  }
}

void GameWeapons::SetAmmoBox() {
  const gw::Player& player = DataOf(world()).GetAccount().GetPlayer();
  // Sets the counts back to those of a first load instead of adding to them, for all three slots.
  for (int s = 0; s < 3; ++s) {
    Weapons& w = m_stWeapon[s];
    w.nCurrMagazine = SaturatingAdd(w.nMagazine, player.GetAddMagazine(s));
    w.nCurrBullet = w.nBullet;
    m_nLeftBullet[s] = w.nBullet * w.nCurrMagazine;
  }
}

void GameWeapons::AddMagazines(int nMagazines) {
  // Raises only the spare bullets: 2 magazines of 30 add 60. nCurrMagazine stays as it is, so this
  // does not change whether the label shows as unlimited.
  for (int s = 0; s < 3; ++s) m_nLeftBullet[s] += nMagazines * m_stWeapon[s].nBullet;
}

// ---------------------------------------------------------------- per frame

void GameWeapons::UpdateFire() {
  // A result or a dead character freezes both timers where they are.
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead) return;
  const float dt = m_Game.world().time().deltaTime();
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
      const int slot = m_nWeaponSelectSlot;
      if (slot >= 0 && slot < 3) {
        Weapons& w = m_stWeapon[slot];
        // With a capacity of 30, 12 loaded and 10 spare, need is 18, so all 10 move and the weapon
        // holds 22. With 50 spare it fills to 30 and 32 remain. If the weapon was filled during
        // the reload, need is 0 and nothing moves.
        const int need = w.nBullet - w.nCurrBullet;
        if (m_nLeftBullet[slot] < need) {
          w.nCurrBullet += m_nLeftBullet[slot];
          m_nLeftBullet[slot] = 0;
        } else if (need > 0) {
          w.nCurrBullet += need;
          m_nLeftBullet[slot] -= need;
        }
      }
    }
    // The gauge empties from 1 to 0 as the reload runs; the test on m_fReload avoids dividing by
    // zero.
    if (m_sprReload != nullptr && m_fReload > 0.0f) m_sprReload->SetFillAmount(1.0f - m_fReloadTime / m_fReload);
  }
}

void GameWeapons::UpdateBullet() {
  m_fUpdateBullet += m_Game.world().time().deltaTime();
  // The labels are rebuilt about ten times a second, so they can trail the real counts by a
  // moment.
  if (m_fUpdateBullet < kLabelInterval) return;
  m_fUpdateBullet = 0.0f;
  const int slot = m_nWeaponSelectSlot;
  if (slot < 0 || slot > 2) return;
  const Weapons& w = m_stWeapon[slot];
  // The number shown is the spare bullets, but nCurrMagazine decides between that number and the
  // fixed text.
  if (m_lbMagazine != nullptr) {
    // The label kit has no letter spacing; the fixed text keeps its look by its spaces.
    m_lbMagazine->SetText(w.nCurrMagazine <= kUnlimitedMagazines ? "B:" + std::to_string(m_nLeftBullet[slot])
                                                                 : std::string("B    :    OO"));
  }
  if (m_lbBullet != nullptr) {
    m_lbBullet->SetText(std::to_string(w.nCurrBullet) + "/" + std::to_string(w.nBullet));
  }
}

void GameWeapons::UpdateAction() {
  // 1.
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead) return;
  // 2.
  PlayerControl* p = m_Game.Player();
  // Read before the movement step, so the attacks below work with the state from the start of this
  // frame.
  const bool bWeaponShown = p != nullptr && p->IsWeaponEnable();
  // 3.
  if (!m_Game.UpdateMovement()) return;
  const bool bMove = m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE;
  // 4.
  switch (m_eAttackStatus) {
    case ATTACK_STATUS::e_GRANADE:
      if (!m_Game.m_Items.UpdateGrenadeThrow(p, bMove)) return;
      break;
    case ATTACK_STATUS::e_PUNCH:
      // A time of exactly 0 marks a punch that has not started. UpdatePunchTimer below then moves
      // it on, which keeps later frames from creating another one.
      if (m_bPunch && m_fPunchTime == 0.0f && p != nullptr) StartPunch(*p, bMove, bWeaponShown);
      break;
    case ATTACK_STATUS::e_GUN: {
      const int slot = m_nWeaponSelectSlot;
      // The status stays on the gun until the button is released, so holding it fires again each
      // time the refire lock lifts. These tests also guarantee FireWeapon a valid slot with at
      // least one bullet.
      if (m_bReload || !m_bReFire || slot < 0 || slot > 2 || m_stWeapon[slot].nCurrBullet < 1) return;
      if (p != nullptr) FireWeapon(*p, bMove, bWeaponShown);
      break;
    }
    default: break;
  }
  // 5.
  if (m_bPunch) UpdatePunchTimer(p, bMove);
  // 6.
  if (m_Game.m_Items.m_bGrenade) m_Game.m_Items.UpdateGrenadeTimer(p, bMove);
}

// ---------------------------------------------------------------- attacks

void GameWeapons::StartReload() {
  // The reload lock takes over from the refire lock, so the weapon can fire as soon as the reload
  // ends. m_fReloadTime is not reset here: a call during a reload keeps the time already run.
  m_bReload = true;
  m_bReFire = true;
  if (m_lbReload != nullptr) m_lbReload->Show(true);
  if (m_sprReload != nullptr) {
    m_sprReload->Show(true);
    m_sprReload->SetFillAmount(1.0f);
  }
  SoundManager::Of(world())->PlayWeaponReloadSound(SoundIndex(m_eWeaponType));
}

void GameWeapons::FireWeapon(PlayerControl& player, bool bMove, bool bWeaponShown) {
  // Used without a range or bullet check; UpdateAction has done both.
  const int slot = m_nWeaponSelectSlot;
  Weapons& w = m_stWeapon[slot];
  // The muzzle point, or the character's chest when the model has none.
  const Transform& muzzle = m_objGunfirePosition != nullptr ? *m_objGunfirePosition : player.transform();
  Vector3 pos = muzzle.position();
  if (m_objGunfirePosition == nullptr) pos = pos + Vector3(0.0f, 1.6f, 0.0f);
  const Quaternion rot = muzzle.rotation();

  // 1., 2.
  BulletType eBullet = BulletType::e_NORMAL;
  const char* flash = "Effect/GunFire";
  if (m_eWeaponType == WEAPON_TYPE::e_RIPLE || m_eWeaponType == WEAPON_TYPE::e_SNIPER) {
    eBullet = BulletType::e_SNIPER;
  } else if (m_eWeaponType == WEAPON_TYPE::e_SHOTGUN) {
    eBullet = BulletType::e_SHOTGUN;
    flash = "Effect/GunFire_Shotgun";
  }
  GameObjectRef bullet = m_Game.world().Instantiate(BulletResource(m_eWeaponType), pos, rot);
  if (bullet != nullptr) {
    if (auto* bc = bullet->GetComponent<bulletController>()) {
      bc->SetAccurate(w.nAccurate);
      bc->m_eType = eBullet;
    }
  }
  Vector3 flashAngles = muzzle.eulerAngles();
  flashAngles.y += 180.0f;
  const Quaternion flashRot = EulerToQuaternion(flashAngles);
  m_Game.world().Instantiate("Effect/GunFire_01", pos, flashRot);
  m_Game.world().Instantiate(flash, pos, flashRot);

  // 3.
  player.SetUsedWeapon(true);
  m_Game.m_fIdleTime = 0.0f;
  if (!bWeaponShown) player.SetWeapon(player.GetSelectedWeapon(), true);
  // 4.
  SoundManager::Of(world())->PlayWeaponFireSound(SoundIndex(m_eWeaponType));
  // 5., 6.
  m_bReFire = false;
  SetPlayerToMonsterDamage(slot);
  // 7.
  --w.nCurrBullet;
  // The last loaded bullet starts a reload by itself if spares remain. Without spares the weapon
  // stays empty and UpdateAction refuses to fire it.
  if (w.nCurrBullet <= 0 && m_nLeftBullet[slot] > 0) StartReload();
  // 8.
  if (m_bReload) {
    player.WeaponAniReloadPlay(bMove);
  } else {
    player.WeaponAniPlay(bMove);
  }
}

// Rolls the damage once for each shot and stores it as the player's attack value, where the next
// shot overwrites it. The spread stays below nDamageRange: a range of 11 gives 0 to 10 percent up
// or down.
void GameWeapons::SetPlayerToMonsterDamage(int nWeaponSlot) {
  if (nWeaponSlot < 0 || nWeaponSlot > 2) return;
  const Weapons& w = m_stWeapon[nWeaponSlot];
  // The draws come in this order so a seeded game replays the same shots.
  const int b = w.nDamageRange > 0 ? Random::Int(0, w.nDamageRange - 1) : 0;
  const int s = Random::Int(0, 1);
  const int r = Random::Int(0, 99);
  DataOf(world()).GetAccount().GetPlayer().SetAttack(ShotDamage(w.nDamage, b, s, r, m_fCritical));
}

void GameWeapons::StartPunch(PlayerControl& player, bool bMove, bool bWeaponShown) {
  const Transform& t = player.transform();
  const Vector3 at = t.position();
  // The height is fixed at 1 whatever the character's own height; the object is then moved one
  // unit along z.
  GameObjectRef punch = m_Game.world().Instantiate("Bullet/punch", Vector3(at.x, 1.0f, at.z), t.rotation());
  if (punch != nullptr) punch->transform().Translate(Vector3(0.0f, 0.0f, 1.0f));
  m_Game.m_fIdleTime = 0.0f;
  if (!bWeaponShown) player.SetWeapon(player.GetSelectedWeapon(), true);
  player.PunchAniPlay(bMove);
  SoundManager::Of(world())->PlayWeaponSwingSound(Random::Int(0, 3));
}

void GameWeapons::UpdatePunchTimer(PlayerControl* player, bool bMove) {
  // Ends the punch and clears the status too, so holding the button gives one punch and not a
  // series.
  if (m_fPunchTime >= kPunchSeconds) {
    SetPunch();
    m_eAttackStatus = ATTACK_STATUS::e_STOP;
    if (player != nullptr) player->AnimationPlay2L(bMove ? "Walk 0" : "Idle");
  }
  m_fPunchTime += m_Game.world().time().deltaTime();
}

void GameWeapons::SetPunch() {
  m_bPunch = false;
  m_fPunchTime = 0.0f;
}

// ---------------------------------------------------------------- buttons

void GameWeapons::OnButtonFirePress() {
  // A press during a punch is ignored; the punch has to end first.
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead || m_bPunch) return;
  const bool bEasy = DataOf(world()).GetAccount().m_nController <= 0;
  // With a controller setting of 0 or less every press calls the lock; otherwise only a press that
  // starts from rest does, so switching over from another attack leaves it alone.
  if (bEasy || m_eAttackStatus == ATTACK_STATUS::e_STOP) {
    if (PlayerControl* p = m_Game.Player()) p->AutoLockFireButton();
  }
  m_eAttackStatus = ATTACK_STATUS::e_GUN;
  const int slot = m_nWeaponSelectSlot;
  // The empty click is left out during a reload. The press itself fires nothing; UpdateAction does
  // that in its next run.
  if (slot >= 0 && slot <= 2 && !m_bReload && m_stWeapon[slot].nCurrBullet < 1) {
    SoundManager::Of(world())->PlayCue(SoundCue::EmptyClick);
  }
}

void GameWeapons::OnButtonFireRelease() {
  // Cleared before the check for a character, so firing stops even when there is none.
  m_eAttackStatus = ATTACK_STATUS::e_STOP;
  PlayerControl* p = m_Game.Player();
  if (p == nullptr) return;
  if (m_Game.m_ePlayerStaus == PLAYER_STATUS::e_STOP || m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE) {
    const bool bMove = m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE;
    // A reload outlasts the button, so its animation is played again instead of the walk or idle
    // one.
    if (m_bReload) {
      p->WeaponAniReloadPlay(bMove);
    } else if (bMove) {
      p->AnimationPlay2L("Walk 0");
    } else {
      p->AnimationPlayFade2L("Idle");
    }
  }
  p->SetUsedWeapon(false);
}

void GameWeapons::OnButtonPunchPress() {
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead || m_bPunch) return;
  // The reset is needed although SetPunch clears the time as well: UpdatePunchTimer adds one more
  // frame after calling it, and UpdateAction starts a punch only at exactly 0.
  m_fPunchTime = 0.0f;
  m_bPunch = true;
  const bool bEasy = DataOf(world()).GetAccount().m_nController <= 0;
  if (bEasy || m_eAttackStatus == ATTACK_STATUS::e_STOP) {
    if (PlayerControl* p = m_Game.Player()) p->AutoLockFireButton();
  }
  m_eAttackStatus = ATTACK_STATUS::e_PUNCH;
}

void GameWeapons::OnButtonPunchRelease() {
  // Letting go before the punch time is up ends the punch early.
  SetPunch();
  m_eAttackStatus = ATTACK_STATUS::e_STOP;
  if (PlayerControl* p = m_Game.Player()) {
    if (m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE) {
      p->AnimationPlay2L("Walk 0");
    } else {
      p->AnimationPlayFade2L("Idle");
    }
  }
}

void GameWeapons::OnButtonReloadWeapon() {
  const int slot = m_nWeaponSelectSlot;
  if (slot < 0 || slot > 2) return;
  const Weapons& w = m_stWeapon[slot];
  // A full weapon or one without spare bullets ignores the button.
  if (w.nCurrBullet >= w.nBullet || m_nLeftBullet[slot] <= 0) return;
  StartReload();
  if (PlayerControl* p = m_Game.Player()) p->WeaponAniReloadPlay(m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE);
}

void GameWeapons::OnButtonChangeWeapon() {
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead) return;
  const int nCount = DataOf(world()).GetAccount().GetPlayer().GetWeaponSlotCount();
  // Steps to the next slot and wraps at the player's slot count, at most 3: with two slots, 0
  // leads to 1 and 1 back to 0.
  auto next = [nCount](int slot) {
    ++slot;
    return (slot >= nCount || slot >= 3) ? 0 : slot;
  };
  int slot = next(m_nWeaponSelectSlot);
  // Passes over empty slots. The limit on tries ends the search when no slot holds a weapon, which
  // would otherwise loop forever.
  for (int tries = 0; m_stWeapon[slot].nID <= 0; ++tries) {
    if (tries >= 31) return;
    slot = next(slot);
  }
  // With a single weapon the search returns to the same slot. SetWeapon still runs and drops a
  // reload under way, but the change sound is not played.
  const bool changed = slot != m_nWeaponSelectSlot;
  m_nWeaponSelectSlot = slot;
  SetWeapon(slot, true, false);
  if (SoundManager* sm = SoundManager::Of(world()); sm != nullptr && changed) sm->PlayCue(SoundCue::WeaponChange);
  // Must follow SetWeapon, which clears the reload state and sets the type whose sound StartReload
  // plays. An empty weapon with spares therefore begins its reload from zero.
  if (m_stWeapon[slot].nCurrBullet <= 0 && m_nLeftBullet[slot] > 0) {
    StartReload();
    if (PlayerControl* p = m_Game.Player()) p->WeaponAniReloadPlay(m_Game.m_ePlayerStaus == PLAYER_STATUS::e_MOVE);
  }
}

}  // namespace gw
