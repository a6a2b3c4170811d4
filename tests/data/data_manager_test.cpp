#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/reflect/access.h"
#include "session/game_session.h"

#include <memory>
#include <stdexcept>

namespace gw {
namespace {

const std::string kMinimal = std::string(GW_TEST_FIXTURES) + "/data/minimal";

class DataManagerTest : public ::testing::Test {
 protected:
  DataManager dm{kMinimal};
};

TEST_F(DataManagerTest, CreationLoadsTablesAndSetsDefaults) {
  EXPECT_EQ(dm.GetLoadError(), "");
  EXPECT_EQ(dm.GetWeaponData().GetItemCount(), 4);
  EXPECT_EQ(dm.GetPlayerData().GetHP(1002), 120);
  EXPECT_EQ(dm.m_Resolution.nWidth, 0);
  EXPECT_EQ(dm.m_nDay, 1);
  EXPECT_EQ(dm.m_nItemDropRate, 1);
  EXPECT_EQ(dm.m_nGameMode, GameMode::STORY);
  EXPECT_EQ(dm.m_eRankType, RANK_TYPE::e_SCORE);
  EXPECT_EQ(dm.m_RankLength, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(dm.m_RankList[2][49].strRankName, "");
  EXPECT_EQ(dm.GetAccount().GetStamina(), 5);
  // The wrapper starts with an account of its own, replaced before the first save.
  EXPECT_NE(&dm.GetSaveData().GetAccount(), &dm.GetAccount());
}

TEST(DataManagerTables, MissingTablesAreReportedNotThrown) {
  DataManager dm(std::string(GW_TEST_FIXTURES) + "/data/does-not-exist");
  EXPECT_NE(dm.GetLoadError().find("text_data.xml"), std::string::npos) << dm.GetLoadError();
  EXPECT_EQ(dm.GetTextData().GetComment(1000), "");
}

TEST_F(DataManagerTest, ResetGameCountersClearsEveryPerGameCounter) {
  dm.m_nScore = dm.m_nExp = dm.m_nGold = dm.m_nFreeCash = dm.m_nZombieCount = 3;
  dm.m_nKillZombie = dm.m_nHitZombie = dm.m_nFireCount = dm.m_nCombo = dm.m_nMaxCombo = 3;
  dm.m_fComboFalgCount = 2.5f;
  dm.m_bComboFlag = dm.m_bResult = true;
  dm.m_nDay = 7;
  dm.m_bNight = true;
  dm.ResetGameCounters();
  const reflect::Json j = reflect::ToJson(reflect::MakeRef(dm));
  for (const char* f : {"m_nScore", "m_nExp", "m_nGold", "m_nFreeCash", "m_nZombieCount", "m_nKillZombie",
                        "m_nHitZombie", "m_nFireCount", "m_nCombo", "m_nMaxCombo"}) {
    EXPECT_EQ(j[f], 0) << f;
  }
  EXPECT_EQ(j["m_fComboFalgCount"], 0.0);
  EXPECT_EQ(j["m_bResult"], false);
  EXPECT_EQ(dm.m_nDay, 7);  // the day and night choice outlive a game
  EXPECT_TRUE(dm.m_bNight);
}

TEST(DataManagerRoots, DriverRootsReachTheSessionsDataManagerAndTheAccountInPlay) {
  auto session = std::make_unique<GameSession>(kMinimal);
  DataManager& dm = session->Data();
  EXPECT_EQ(&DataManager::Instance(), &dm);
  ASSERT_TRUE(reflect::Set("DataManager.m_nDay", 12).ok);
  EXPECT_EQ(dm.m_nDay, 12);
  ASSERT_TRUE(reflect::Set("Account.m_Player[2].m_nLevel", 9).ok);
  EXPECT_EQ(dm.GetAccount().GetPlayer(2).GetLevel(), 9);
  // A replaced account is what the root resolves to from then on.
  auto fresh = std::make_shared<Account>();
  dm.SetAccount(fresh);
  EXPECT_EQ(reflect::Get("Account.m_Player[2].m_nLevel").value, 1);
  EXPECT_EQ(reflect::Get("DataManager.m_Account.m_nStamina").value, 5);
  EXPECT_EQ(reflect::Get("Account.m_InventoryWeapons[0].nID").value, 1901);
  EXPECT_EQ(reflect::Get("DataManager.m_RankList[1][3].nRank").value, 0);
  EXPECT_FALSE(reflect::Set("DataManager.m_TextData", reflect::Json::object()).ok);
  EXPECT_EQ(reflect::Get("DataManager.m_nDay").value, 12);
  // A second session publishes its own; when it ends, the first one is named again.
  {
    GameSession second(kMinimal);
    EXPECT_EQ(reflect::Get("DataManager.m_nDay").value, 1);
    EXPECT_EQ(&DataManager::Instance(), &second.Data());
  }
  EXPECT_EQ(reflect::Get("DataManager.m_nDay").value, 12);
  EXPECT_EQ(&DataManager::Instance(), &dm);
  // Ended out of order, a session leaves the latest one named.
  auto third = std::make_unique<GameSession>(kMinimal);
  session.reset();
  EXPECT_EQ(&DataManager::Instance(), &third->Data());
  third.reset();
  EXPECT_FALSE(reflect::Get("Account.m_nStamina").ok);
  EXPECT_THROW(DataManager::Instance(), std::logic_error);
}

// A controller finds the data manager lent to its world; a world given none says so.
TEST(DataManagerRoots, WorldsFindTheDataManagerTheirProgramLent) {
  GameSession session(kMinimal);
  World lent;
  session.Lend(lent);
  EXPECT_EQ(&DataOf(lent), &session.Data());
  World bare;
  EXPECT_THROW(DataOf(bare), std::logic_error);
}

}  // namespace
}  // namespace gw
