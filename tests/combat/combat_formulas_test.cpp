// The weapon and projectile rules as plain functions: records by level and bonus, the
// damage roll, the piercing fall-off, the bullet kinds and the grenade's beeps.

#include <gtest/gtest.h>

#include "actors/bullet_controller.h"
#include "actors/grenade_controller.h"
#include "game/game_control.h"

namespace gw {
namespace {

// Checks weapon and projectile arithmetic with static functions that take all their input as
// arguments, so no world, account or save is needed. This table row feeds the record test; the
// other tests pass their numbers or weapon types directly. Most cases sit on a limit or on a
// fraction, where rounding, a different order of operations or a loose comparison would change the
// result.
Weapons TableRow() {
  Weapons t;
  t.nID = 2201;
  t.eType = WEAPON_TYPE::e_AK47;
  t.strName = "Test AK";
  t.strPicture = "AK_2201";
  t.nMagazine = 5;
  t.nBullet = 30;
  t.fReload = 2.0f;
  t.fRefire = 0.1f;
  t.nDamage = 40;
  t.nDamageRange = 10;
  t.fCritical = 5.0f;
  t.nAccurate = 70;
  return t;
}

// The fields up to fChar go into WeaponRecord and the rest are expected back. The cases are filled
// by position, so a new field must be added to every row in the same place.
struct RecordCase {
  const char* name;
  int nLevel;
  int nMagazineBonus;
  float fItem;
  float fChar;
  int nBullet;
  int nMagazine;
  float fReload;
  float fRefire;
  int nDamage;
  int nAccurate;
  float fCritical;
};

// From level 1 to level 10 the bullets go from 30 to 57 and the critical chance from 5 to 9.5,
// both x 1.9. Reload and refire times fall to 0.55 of the row's, and accuracy gains 9 points.
TEST(WeaponRecord, LevelsAndBonusesTruncateTowardZero) {
  // 40 x 0.9 = 36; level 10 is 1.45 x that (52.2). Item 1.2: 43.2; character 1.05: 37.8;
  // both at level 10: 1.45 x 45.36 = 65.77.
  const RecordCase cases[] = {
      {"level 1 plain", 1, 0, 1.0f, 1.0f, 30, 5, 2.0f, 0.1f, 36, 70, 5.0f},
      {"level 10 plain", 10, 0, 1.0f, 1.0f, 57, 5, 1.1f, 0.055f, 52, 79, 9.5f},
      {"level 1 item", 1, 3, 1.2f, 1.0f, 30, 8, 2.0f, 0.1f, 43, 70, 5.0f},
      {"level 1 character", 1, 0, 1.0f, 1.05f, 30, 5, 2.0f, 0.1f, 37, 70, 5.0f},
      {"level 10 item and character", 10, 1, 1.2f, 1.05f, 57, 6, 1.1f, 0.055f, 65, 79, 9.5f},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Weapons w = GameWeapons::WeaponRecord(TableRow(), c.nLevel, 17, c.nMagazineBonus, c.fItem, c.fChar);
    EXPECT_EQ(w.nBullet, c.nBullet);
    EXPECT_EQ(w.nMagazine, c.nMagazine);
    EXPECT_NEAR(w.fReload, c.fReload, 1e-5f);
    EXPECT_NEAR(w.fRefire, c.fRefire, 1e-6f);
    EXPECT_EQ(w.nDamage, c.nDamage);
    EXPECT_EQ(w.nAccurate, c.nAccurate);
    EXPECT_FLOAT_EQ(w.fCritical, c.fCritical);
    // The range stays at the row's 10 at every level and with every bonus; only the damage itself
    // is scaled.
    EXPECT_EQ(w.nDamageRange, 10);
    EXPECT_EQ(w.eType, WEAPON_TYPE::e_AK47);
    EXPECT_EQ(w.nLevel, c.nLevel);
    EXPECT_EQ(w.nDurability, 17);
    EXPECT_EQ(w.strPicture, "AK_2201");
  }
}

TEST(WeaponRecord, BonusItemAndCharacterByType) {
  struct Case {
    WEAPON_TYPE eType;
    int nItem;
    int nSlot;
  };
  // Item 0 and slot -1 are the answers for a type without a bonus, so a caller must check for -1
  // before using it as an index.
  const Case cases[] = {
      {WEAPON_TYPE::e_SHOTGUN, 1004, 3}, {WEAPON_TYPE::e_AK47, 1001, 0}, {WEAPON_TYPE::e_M4, 1002, 0},
      {WEAPON_TYPE::e_UZI, 1003, 1},     {WEAPON_TYPE::e_RIPLE, 1005, 2}, {WEAPON_TYPE::e_SNIPER, 1005, 2},
      {WEAPON_TYPE::e_PISTOL, 0, -1},    {WEAPON_TYPE::e_NONE, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.eType));
    EXPECT_EQ(GameWeapons::DamageItemOf(c.eType), c.nItem);
    EXPECT_EQ(GameWeapons::BonusCharacterSlotOf(c.eType), c.nSlot);
  }
}

TEST(ShotDamage, SpreadSideAndCritical) {
  struct Case {
    const char* name;
    int nDamage, b, s, r;
    float fCritical;
    int expected;
  };
  // Truncation comes last: the critical row doubles 54.5 to 109, whereas doubling an already
  // truncated 54 would give 108. The chance is compared strictly and with its fraction, so a draw
  // of 10 misses at 10.0 but hits at 10.5.
  const Case cases[] = {
      {"no spread", 50, 0, 0, 50, 10.0f, 50},
      {"no spread other side", 50, 0, 1, 50, 10.0f, 50},
      {"spread added, truncated", 50, 9, 0, 50, 10.0f, 54},    // 54.5
      {"spread taken away, truncated", 50, 9, 1, 50, 10.0f, 45},  // 45.5
      {"critical at the last draw below the chance", 50, 0, 0, 9, 10.0f, 100},
      {"not critical at the chance itself", 50, 0, 0, 10, 10.0f, 50},
      {"critical doubles the spread damage", 50, 9, 0, 0, 10.0f, 109},
      {"fractional chance", 50, 0, 0, 10, 10.5f, 100},
      {"no chance", 50, 0, 0, 0, 0.0f, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GameWeapons::ShotDamage(c.nDamage, c.b, c.s, c.r, c.fCritical), c.expected);
  }
}

TEST(PiercedDamage, EachFurtherZombieTakesLess) {
  EXPECT_EQ(bulletController::PiercedDamage(50, 1), 50);
  // The damage is divided by the hit number as an integer and then multiplied by 1.8: 50 / 2 = 25,
  // and 25 x 1.8 = 45. The first hit skips this, or it would give 90.
  EXPECT_EQ(bulletController::PiercedDamage(50, 2), 45);
  EXPECT_EQ(bulletController::PiercedDamage(50, 3), 28);  // 16 x 1.8 = 28.8
  // 1 / 2 is already 0 in integers, so a weak bullet does nothing to its second zombie.
  EXPECT_EQ(bulletController::PiercedDamage(1, 2), 0);
}

TEST(BulletResource, ByWeaponType) {
  EXPECT_STREQ(GameWeapons::BulletResource(WEAPON_TYPE::e_PISTOL), "Bullet/bullet_pistol");
  EXPECT_STREQ(GameWeapons::BulletResource(WEAPON_TYPE::e_SHOTGUN), "Bullet/bullet_shotgun");
  EXPECT_STREQ(GameWeapons::BulletResource(WEAPON_TYPE::e_RIPLE), "Bullet/bullet_sniper");
  EXPECT_STREQ(GameWeapons::BulletResource(WEAPON_TYPE::e_SNIPER), "Bullet/bullet_sniper");
  // A slot without a weapon type gets the rifle bullet too, so the function has a usable name for
  // e_NONE.
  for (WEAPON_TYPE e : {WEAPON_TYPE::e_AK47, WEAPON_TYPE::e_M4, WEAPON_TYPE::e_UZI, WEAPON_TYPE::e_NONE}) {
    EXPECT_STREQ(GameWeapons::BulletResource(e), "Bullet/bullet_rifle");
  }
}

TEST(GrenadeBeeps, HighestThresholdExceeded) {
  // A threshold counts only once it is passed: 0.5 still gives -1, for no beep yet, and 0.51 gives
  // slot 0. The thresholds crowd together towards the end, with 3.1 and 3.13 already in different
  // slots.
  const std::pair<float, int> cases[] = {{0.0f, -1}, {0.5f, -1}, {0.51f, 0}, {1.2f, 1},
                                         {2.3f, 4},  {3.1f, 7},  {3.13f, 8}, {3.9f, 14}};
  for (const auto& [t, slot] : cases) {
    SCOPED_TRACE(t);
    EXPECT_EQ(GrenadeController::BeepSlot(t), slot);
  }
}

}  // namespace
}  // namespace gw
