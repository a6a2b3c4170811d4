// What the game's zombies earn it: each one that comes is counted, damaging hits step the
// combo (bullets also the hit count), and a kill pays score, experience, gold and a kill.

#include <gtest/gtest.h>

#include "account/player.h"
#include "actors/zombie_manager.h"
#include "game/game_results.h"
#include "game_fixture.h"

namespace gw {
namespace {

using Credit = GameFixture;

TEST_F(Credit, AZombieOfTheGameIsCountedAndItsHitsAndKillCredited) {
  dm().m_nDay = 3;
  Load();
  Player& player = dm().GetAccount().GetPlayer();
  player.SetAttack(10);
  const int spawnedBefore = dm().m_nZombieCount;
  ASSERT_EQ(gc().SpawnNormalZombies(1, 10.0f), 1);
  Step(1, 0.0f);
  EXPECT_EQ(dm().m_nZombieCount, spawnedBefore + 1);
  ZombieManager* z = world().FindGameObjectsWithTag("Enemy").back()->GetComponent<ZombieManager>();
  ASSERT_NE(z, nullptr);
  z->SetDamageRate(100);
  z->m_fMaxHP = z->m_fHP = 1000.0f;

  const int hitsBefore = dm().m_nHitZombie;
  z->SetPunchDamage(1);  // opens the combo window; not a bullet hit
  EXPECT_TRUE(dm().m_bComboFlag);
  EXPECT_EQ(dm().m_nCombo, 0);
  EXPECT_EQ(dm().m_nHitZombie, hitsBefore);
  z->SetDamage(1);
  EXPECT_EQ(dm().m_nCombo, 1);
  EXPECT_EQ(dm().m_nMaxCombo, 1);
  EXPECT_EQ(dm().m_nHitZombie, hitsBefore + 1);

  const int score = dm().m_nScore, exp = dm().m_nExp, gold = dm().m_nGold, kills = dm().m_nKillZombie;
  const GameResults::KillCredit k = GameResults::KillCreditFor(3, MONSTER_CLASS::e_NORMAL, player.GetLevel(), false);
  z->m_fHP = 5.0f;
  z->SetPunchDamage(5);
  ASSERT_TRUE(z->IsDead());
  EXPECT_EQ(dm().m_nScore - score, k.nScore);
  EXPECT_EQ(dm().m_nExp - exp, k.nExp);
  EXPECT_GE(dm().m_nGold - gold, k.nGoldMin);
  EXPECT_LE(dm().m_nGold - gold, k.nGoldMax);
  EXPECT_EQ(dm().m_nKillZombie, kills + 1);
  EXPECT_EQ(dm().m_nCombo, 2);

  z->SetPunchDamage(5);  // the dead earn nothing more
  EXPECT_EQ(dm().m_nKillZombie, kills + 1);
  EXPECT_EQ(dm().m_nCombo, 2);
}

}  // namespace
}  // namespace gw
