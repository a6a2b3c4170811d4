// The zombie and character formulas as tables of cases.

#include <gtest/gtest.h>

#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "data/monster_data.h"

namespace gw {
namespace {

// Checks the static formulas of ZombieManager and PlayerControl directly, with no world, session
// or spawned actor. Each test walks a table whose rows pair inputs with wanted results. Story hit
// points and lunge damage start from MonsterData, so those two tests also depend on its figures
// for the day. Nothing is shared between the tests, so they can run in any order.
TEST(ZombieRules, SpeedDivisorStepsDownEverySevenDays) {
  struct Case { int day; float k; };
  // Rows sit on both sides of each step: 13 up to day 4, 12 for days 5 to 11, 11 for days 12 to
  // 18, then 10. The first band is shorter than the ones after it.
  const Case cases[] = {{1, 13}, {4, 13}, {5, 12}, {11, 12}, {12, 11}, {18, 11}, {19, 10}, {25, 10}};
  for (const Case& c : cases) EXPECT_EQ(ZombieManager::SpeedDivisor(c.day), c.k) << "day " << c.day;
}

TEST(ZombieRules, HitPointsByDayFactorAndClass) {
  const MonsterData md;
  struct Case { int day; MONSTER_CLASS cls; float factor; };
  const Case cases[] = {
      {1, MONSTER_CLASS::e_NORMAL, 1.0f},  {5, MONSTER_CLASS::e_NORMAL, 1.0f},  {6, MONSTER_CLASS::e_BOOMER, 1.2f},
      {10, MONSTER_CLASS::e_NORMAL, 1.2f}, {11, MONSTER_CLASS::e_TANK, 1.5f},   {15, MONSTER_CLASS::e_NORMAL, 1.5f},
      {16, MONSTER_CLASS::e_NORMAL, 1.7f}, {20, MONSTER_CLASS::e_BOOMER, 1.7f}, {21, MONSTER_CLASS::e_NORMAL, 2.0f},
      {25, MONSTER_CLASS::e_TANK, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ZombieManager::DayFactor(c.day), c.factor) << "day " << c.day;
    // The wanted value takes the factor from the row, not from DayFactor, so a wrong band inside
    // StoryHP cannot cancel itself out.
    EXPECT_FLOAT_EQ(ZombieManager::StoryHP(md.GetHP(c.day), c.day, c.cls),
                    md.GetHP(c.day) * static_cast<float>(ToInt(c.cls)) * c.factor)
        << "day " << c.day;
  }
  // Day 1 ordinary zombie: ((1 * 4) * 0.22 + 1) * 24 = 45.12.
  EXPECT_NEAR(ZombieManager::StoryHP(md.GetHP(1), 1, MONSTER_CLASS::e_NORMAL), 45.12f, 1e-4f);
}

TEST(ZombieRules, InfinityHitPointsGrowWithPlayTimeUpToThreeTimes) {
  struct Case { float t; float scale; };
  // The scale grows by 0.0033 a second: 1 + 0.0033 x 600 = 2.98. At 607 seconds it would be
  // 3.0031, so that row is the first to need the cap.
  const Case cases[] = {{0, 1.0f}, {100, 1.33f}, {600, 2.98f}, {607, 3.0f}, {1000, 3.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ZombieManager::InfinityHP(c.t, 45.12f, MONSTER_CLASS::e_BOOMER), c.scale * 45.12f * 2.0f, 1e-3f)
        << "t " << c.t;
  }
}

TEST(ZombieRules, SightDistanceFirstMatchingEventWins) {
  struct Case { bool alarm, dayOver, night; float sight; };
  // Night is tested first, then day over, then alarm. It is not the largest distance that wins:
  // with all three set the result is 31, although day over alone gives 32.
  const Case cases[] = {{false, false, false, 25}, {true, false, false, 30}, {false, true, false, 32},
                        {true, true, false, 32},   {false, false, true, 31}, {true, true, true, 31}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZombieManager::SightDistance(c.alarm, c.dayOver, c.night), c.sight)
        << c.alarm << c.dayOver << c.night;
  }
}

TEST(ZombieRules, SpeedBoundsAndMoveAnimationByClassAndMoveType) {
  using C = MONSTER_CLASS;
  using M = MONSTER_MOVE_TYPE;
  struct Case { C cls; M move; float lo, hi; const char* anim; };
  const Case cases[] = {
      {C::e_TANK, M::e_WALK, 20, 25, "Run"},           {C::e_BOOMER, M::e_ZOMBIE_RUN, 10, 15, "Walk2"},
      {C::e_NORMAL, M::e_ZOMBIE_RUN, 25, 35, "Zombie_Run"}, {C::e_NORMAL, M::e_RUN, 15, 25, "Walk"},
      {C::e_NORMAL, M::e_WALK, 0, 15, "Zombie_Walk"},  {C::e_HUNTER, M::e_RUN, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const ZombieManager::SpeedRange r = ZombieManager::SpeedBounds(c.cls, c.move);
    EXPECT_EQ(r.fMin, c.lo);
    EXPECT_EQ(r.fMax, c.hi);
    EXPECT_STREQ(ZombieManager::MoveAnimation(c.cls, c.move), c.anim);
  }
}

TEST(PlayerRules, StatsByLevel) {
  struct Case { float hp, endurance, speed; int level; float wantHP, wantEndurance, wantSpeed; };
  // Each level above the first adds 10% of the base endurance and 1.5% of the base speed. The hit
  // point share itself rises with the level: 0.17 at level 2, 0.25 at 10 and 0.45 at 30, so 100 +
  // 45 x 29 = 1405.
  const Case cases[] = {
      {100, 30, 100, 1, 100, 30, 1.0f},          // level 1 is exactly the table (speed x 0.01)
      {100, 30, 100, 10, 325, 57, 1.135f},       // 100 + (0.25 x 100) x 9
      {100, 30, 100, 30, 1405, 117, 1.435f},
      {90, 40, 112, 2, 90 + 0.17f * 90, 44, 1.1368f},
  };
  for (const Case& c : cases) {
    const PlayerControl::Stats s = PlayerControl::StatsForLevel(c.hp, c.endurance, c.speed, c.level);
    EXPECT_NEAR(s.fHP, c.wantHP, 1e-3f) << "level " << c.level;
    EXPECT_NEAR(s.fEndurance, c.wantEndurance, 1e-3f) << "level " << c.level;
    EXPECT_NEAR(s.fSpeed, c.wantSpeed, 1e-5f) << "level " << c.level;
  }
}

TEST(PlayerRules, LungeDamageByClassAndPhase) {
  const MonsterData md;
  const float a1 = md.GetAttack(1);  // 2.072
  // The rows below are written with 2.072, so a changed attack table stops the test here instead
  // of failing every nonzero row.
  ASSERT_NEAR(a1, 2.072f, 1e-5f);
  struct Case { MONSTER_CLASS cls; int phase; float want; };
  // Phase 1 deals the full class multiple, phase 0 a quarter, phase 2 half, and phase 3 nothing.
  const Case cases[] = {
      {MONSTER_CLASS::e_TANK, 1, 3 * 2.072f},       {MONSTER_CLASS::e_TANK, 0, 3 * 2.072f * 0.25f},
      {MONSTER_CLASS::e_TANK, 2, 3 * 2.072f * 0.5f}, {MONSTER_CLASS::e_BOOMER, 1, 2 * 2.072f},
      {MONSTER_CLASS::e_NORMAL, 0, 2.072f * 0.25f},  {MONSTER_CLASS::e_NORMAL, 3, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PlayerControl::LungeDamage(a1, c.cls, c.phase), c.want, 1e-4f) << ToInt(c.cls) << "/" << c.phase;
  }
}

}  // namespace
}  // namespace gw
