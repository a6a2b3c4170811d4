// The game's result on a full disk: the result pays out and saves, the save fails, the
// game returns to the lobby. The rewards must survive the return and the lobby must say
// that they are not saved yet.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/save_data.h"
#include "data/constants.h"
#include "lobby/lobby_scene.h"
#include "platform/core/world.h"
#include "result_fixture.h"
#include "small_disk.h"

namespace gw::results_test {
namespace {

class FullDiskResult : public ResultGame {
 protected:
  void SetUp() override {
    testing::PrivateMounts();
    RegisterLobbyScene();
    ResultGame::SetUp();
    m_pDisk = std::make_unique<testing::SmallDisk>(m_Dir);
    if (!m_pDisk->Real()) std::cerr << m_pDisk->FallbackReason() << "\n";
  }
  void TearDown() override {
    m_pSession.reset();
    m_pDisk.reset();
    ResultGame::TearDown();
  }

  std::unique_ptr<testing::SmallDisk> m_pDisk;
};

TEST_F(FullDiskResult, TheRewardsOfAGameWhoseSaveFailedReachTheLobbyAndThePlayerIsTold) {
  account().SetGold(500);
  ASSERT_TRUE(dm().SaveGame());
  Play(1);
  dm().m_nGold = 120;
  gc().SetResult(true);
  Seconds(2.1f);
  m_pDisk->Fill();
  ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_ResultOK"}}).value("ok", false));
  EXPECT_EQ(account().GetGold(), 620);
  Step(2);
  ASSERT_EQ(SceneName(), "Lobby");

  EXPECT_EQ(account().GetGold(), 620) << "the lobby went back to the older file";
  EXPECT_EQ(SavedAccount().GetGold(), 500) << "the save on disk is the one before the game";
  auto* lobby = dynamic_cast<LobbyScene*>(m_pSession->world().sceneController());
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->m_MessageBox.m_eMessagBoxType, MessageBoxType::e_OK);
  EXPECT_EQ(Cmd({{"cmd", "get"}, {"path", "ui.lb_Message.text"}}).value("value", std::string()),
            dm().GetText(TextId::SAVE_FAILED));

  m_pDisk->Free();
  lobby->OnPressOptionMenuButton();
  lobby->OnPressOptionClose();
  EXPECT_EQ(SavedAccount().GetGold(), 620) << "the next save writes what was kept";
}

}  // namespace
}  // namespace gw::results_test
