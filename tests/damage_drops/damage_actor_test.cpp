// Hits on a live zombie in a small world: the bullet window, counters, the combo, kills,
// the grenade's height fix and the damage number.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "account/account.h"
#include "account/player.h"
#include "actor_world.h"
#include "actors/monster_damage_view.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace gw::test {
namespace {

// Hits spawned zombies through the bullet, blast and punch calls and reads back health, death
// state, the damage view and what was reported to the game. The report log is returned by
// reference and keeps filling, so a test can install it first and compare its contents after each
// hit. Bullets take their strength from the account's player and are limited by a short window, so
// time has to be stepped between two that should both count. A punch is given its amount directly.
const char* const kWalker = "Monster/SimpleZombies_01_Blue";

class DamageTest : public ActorWorld {
 protected:
  void SetUp() override {
    ActorWorld::SetUp();
    dm().m_nDay = 3;
    // Level, attack and day are fixed so that damage can be worked out by hand: attack 10 at a
    // damage rate of 100 takes 10 health per bullet.
    attacker().SetLevel(1);
    attacker().SetAttack(10);
  }
  Player& attacker() { return dm().GetAccount().GetPlayer(); }
  // Far from the player so the zombie sleeps and stays where it was put.
  ZombieManager* Zombie(float hp) {
    ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 200));
    // Overrides the health set at spawn. Maximum and current are set together so the zombie starts
    // at full health.
    z->m_fMaxHP = z->m_fHP = hp;
    return z;
  }
};

using Hits = std::vector<ZombieHitBy>;

TEST_F(DamageTest, BulletWindowLetsOnlyTheFirstHitCount) {
  const ReportLog& game = InstallReportLog();
  SpawnPlayer(Vector3(0, 0, 0));  // the window is timed while there is a player
  ZombieManager* z = Zombie(1000.0f);
  // At 100 the accuracy takes nothing off, so the damage is exactly 10: the first bullet leaves
  // 990, and 980 is reached only after the window has closed.
  z->SetDamageRate(100);
  z->SetDamage(1);
  z->SetDamage(1);  // same frame: inside the 0.1 s window
  EXPECT_FLOAT_EQ(z->GetHP(), 990.0f);
  EXPECT_EQ(game.hits, Hits{ZombieHitBy::Bullet});

  // 0.15 seconds is longer than the 0.1 second window, so the next bullet counts again.
  StepSeconds(0.15f);
  z->SetDamage(1);
  EXPECT_FLOAT_EQ(z->GetHP(), 980.0f);
  EXPECT_EQ(game.hits, (Hits{ZombieHitBy::Bullet, ZombieHitBy::Bullet}));
  EXPECT_TRUE(game.kills.empty());
}

TEST_F(DamageTest, ZeroAttackOpensTheWindowAndNothingElse) {
  const ReportLog& game = InstallReportLog();
  attacker().SetAttack(0);
  ZombieManager* z = Zombie(100.0f);
  z->SetDamage(1);
  EXPECT_FLOAT_EQ(z->GetHP(), 100.0f);
  // The flag is set even though no health was lost. The hit is not reported and the health bar's
  // display time stays at 0.
  EXPECT_TRUE(z->m_bNoPieceDamage);
  EXPECT_TRUE(game.hits.empty());
  EXPECT_FLOAT_EQ(z->m_fHPViewCount, 0.0f);
}

TEST_F(DamageTest, EachKindOfHitIsReportedAndTheKillOnce) {
  struct Case {
    const char* name;
    ZombieHitBy by;
    std::function<void(ZombieManager&)> hit;
  };
  const Case cases[] = {
      {"bullet", ZombieHitBy::Bullet, [](ZombieManager& z) { z.SetDamage(1); }},
      {"blast", ZombieHitBy::Blast, [](ZombieManager& z) { z.SetBombDamage(); }},
      {"punch", ZombieHitBy::Punch, [](ZombieManager& z) { z.SetPunchDamage(500); }},
  };
  const ReportLog& game = InstallReportLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZombieManager* z = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 200));
    ASSERT_NE(z, nullptr);
    z->SetDamageRate(100);
    // Five health is less than the weakest of the three hits: 10 from the bullet, at least 90 from
    // the blast and 500 from the punch.
    z->m_fMaxHP = z->m_fHP = 5.0f;
    // The log is shared by all three cases, so each one compares against the sizes from before its
    // own hit.
    const size_t hitsBefore = game.hits.size(), killsBefore = game.kills.size();
    c.hit(*z);
    // Health is recorded after the killing hit and not assumed to be zero, so the test does not
    // depend on whether it stops at 0 or goes below.
    const float hpAtDeath = z->GetHP();
    EXPECT_TRUE(z->IsDead());
    EXPECT_TRUE(z->m_nDeadMotion == 0 || z->m_nDeadMotion == 1);
    ASSERT_EQ(game.hits.size(), hitsBefore + 1);
    EXPECT_EQ(game.hits.back(), c.by);
    ASSERT_EQ(game.kills.size(), killsBefore + 1);
    EXPECT_EQ(game.kills.back().eBy, c.by);
    EXPECT_EQ(game.kills.back().eClass, MONSTER_CLASS::e_TANK);

    // The dead take nothing more.
    z->SetPunchDamage(5);
    z->SetBombDamage();
    // Waits out the bullet window, so the last bullet can only be refused because the zombie is
    // dead.
    StepSeconds(0.15f);
    z->SetDamage(1);
    EXPECT_EQ(game.hits.size(), hitsBefore + 1);
    EXPECT_EQ(game.kills.size(), killsBefore + 1);
    EXPECT_FLOAT_EQ(z->GetHP(), hpAtDeath);
  }
  // One spawn report per case; dying and later hits add none.
  EXPECT_EQ(game.nSpawned, 3);
}

TEST_F(DamageTest, WithoutAGameAZombieDiesAndNobodyIsCredited) {
  ZombieManager* z = Zombie(5.0f);
  // Damage equal to the remaining health is enough to kill: 5 - 5 = 0.
  z->SetPunchDamage(5);
  EXPECT_TRUE(z->IsDead());
  StepSeconds(3.5f);  // the body goes, leaving its drop roll
  EXPECT_EQ(dm().m_nZombieCount, 0);
  EXPECT_EQ(dm().m_nKillZombie, 0);
  EXPECT_EQ(dm().m_nScore, 0);
  EXPECT_EQ(dm().m_nExp, 0);
  EXPECT_FALSE(dm().m_bComboFlag);
}

TEST_F(DamageTest, GrenadeKillPutsTheBodyAtThePlayersHeight) {
  const ReportLog& game = InstallReportLog();
  SpawnPlayer(Vector3(0, 2.0f, 0));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(3, 5.0f, 200));
  z->m_fHP = 50.0f;  // a blast does 90 to 179
  z->SetBombDamage();
  ASSERT_TRUE(z->IsDead());
  const Vector3 p = z->transform().position();
  // Only the height changes: y goes from the zombie's 5 to the player's 2, while x stays at 3.
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_EQ(game.hits, Hits{ZombieHitBy::Blast});
  // A blast leaves the bullet window closed, unlike a bullet.
  EXPECT_FALSE(z->m_bNoPieceDamage);
}

TEST_F(DamageTest, HitShowsTheBarAndTheNumber) {
  ZombieManager* z = Zombie(100.0f);
  z->SetPunchDamage(7);
  // The hit sets the time the bar stays visible to 2.5. No step follows, so nothing has been
  // counted down yet.
  EXPECT_FLOAT_EQ(z->m_fHPViewCount, 2.5f);
  ASSERT_NE(z->m_sldHPBar, nullptr);
  EXPECT_TRUE(z->m_sldHPBar->IsEnabled());
  ASSERT_NE(z->m_mstDamage, nullptr);
  EXPECT_TRUE(z->m_mstDamage->m_bEnable);
  EXPECT_EQ(z->m_mstDamage->m_sprNumber1->SpriteName(), "text_combo_7");
}

TEST_F(DamageTest, MissingBarAndNumberStillTakeTheDamage) {
  ZombieManager* z = Zombie(100.0f);
  m_World->Destroy(z->m_objHPBar);
  m_World->Destroy(z->m_objDamage);
  // The step carries out both removals before the punch, so the zombie is hit with its bar and
  // number really gone.
  Step(1);
  z->SetPunchDamage(30);
  EXPECT_FLOAT_EQ(z->GetHP(), 70.0f);
}

TEST_F(DamageTest, DamageNumberDigitsAndShift) {
  struct Case {
    int damage;
    bool show1000, show100, show10;
    float shift;
    const char* ones;
    const char* thousands;
  };
  // Each hidden leading digit shifts the number by -0.02: 7 hides three and gives -0.06, 450 hides
  // one and gives -0.02. A hidden thousands sprite is still set to 0. 10000 does not fit in four
  // digits and shows as 9999.
  const Case cases[] = {
      {7, false, false, false, -0.06f, "text_combo_7", "text_combo_0"},
      {45, false, false, true, -0.04f, "text_combo_5", "text_combo_0"},
      {450, false, true, true, -0.02f, "text_combo_0", "text_combo_0"},
      {1234, true, true, true, 0.0f, "text_combo_4", "text_combo_1"},
      {10000, true, true, true, 0.0f, "text_combo_9", "text_combo_9"},
  };
  ZombieManager* z = Zombie(1e9f);
  MonsterDamageView* v = z->m_mstDamage.get();
  ASSERT_NE(v, nullptr);
  // The same view is reused with growing numbers, so digits hidden for 7 must be switched on again
  // for 45, 450 and 1234.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    v->SetDamage(c.damage);
    EXPECT_TRUE(v->m_bEnable);
    EXPECT_EQ(v->m_sprNumber1000->IsVisible(), c.show1000);
    EXPECT_EQ(v->m_sprNumber100->IsVisible(), c.show100);
    EXPECT_EQ(v->m_sprNumber10->IsVisible(), c.show10);
    EXPECT_TRUE(v->m_sprNumber1->IsVisible());
    EXPECT_FLOAT_EQ(v->m_fDamageFixedPos, c.shift);
    EXPECT_EQ(v->m_sprNumber1->SpriteName(), c.ones);
    EXPECT_EQ(v->m_sprNumber1000->SpriteName(), c.thousands);
  }
  // It floats up for about 0.29 s and hides.
  StepSeconds(0.35f);
  EXPECT_FALSE(v->m_bEnable);
}

}  // namespace
}  // namespace gw::test
