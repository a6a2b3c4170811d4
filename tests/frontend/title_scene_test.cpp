#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "account/save_data.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "frontend_fixture.h"
#include "frontend/title_scene.h"
#include "platform/files/file_io.h"
#include "session/game_session.h"

namespace gw::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sixteen frames a second: the 3 s and 1 s boundaries fall exactly on a frame.
class TitleTest : public FrontendTest {
 protected:
  float Dt() const override { return 1.0f / 16.0f; }
  std::vector<std::string> Requests() {
    std::vector<std::string> urls;
    const Json reply = Send({{"cmd", "net"}});
    for (const auto& url : reply["requests"]) urls.push_back(url.get<std::string>());
    return urls;
  }
};

TEST_F(TitleTest, FirstStartSavesANewAccountBeforeLoggingIn) {
  ASSERT_FALSE(std::filesystem::exists(SavePath()));
  LoadScene("Title");

  const std::string id = Get("TitleScene.m_strDeviceId").get<std::string>();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(Get("DataManager.m_nGameState"), GameState::TITLE);
  EXPECT_EQ(Get("TitleScene.m_bSaved"), true);
  EXPECT_EQ(Get("TitleScene.m_bSaveDamaged"), false);

  // What is on disk is the new account, with this device's identifier and the code of
  // the device language (the fixture runs as en_US).
  std::string error;
  auto saved = SaveData::LoadGameData(SavePath().string(), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->GetAccount().m_strdeviceUniqueIdentifier.value_or(""), id);
  EXPECT_EQ(saved->GetAccount().GetLocation(), "us");

  const auto urls = Requests();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0].find("loginAccount.php?id=" + id + "&ver=1.0.0&device=android"), std::string::npos) << urls[0];
  EXPECT_EQ(Get("ui.lb_TouchToStart.visible"), false);
  EXPECT_EQ(Get("ui.TitleMessageBox.visible"), false);
}

class TitleWithSaveTest : public TitleTest {
 protected:
  void Prepare() override {
    // Written before the session starts, as an earlier run of the game left it.
    DataManager dm;
    dm.GetAccount().m_strdeviceUniqueIdentifier = "old-device";
    dm.GetAccount().m_nStamina = 3;
    dm.GetAccount().SetLocation("kr");
    ASSERT_TRUE(dm.SaveGame());
    ::setenv("LANG", "fr_FR.UTF-8", 1);
  }
};

TEST_F(TitleWithSaveTest, ASaveFileReplacesTheNewAccountAndTakesTheLocationCode) {
  LoadScene("Title");
  EXPECT_EQ(Get("Account.m_nStamina"), 3);
  // The saved account keeps its own identifier; only a new account takes the device's.
  EXPECT_EQ(m_Session->game().Data().GetAccount().m_strdeviceUniqueIdentifier.value_or(""), "old-device");
  EXPECT_EQ(m_Session->game().Data().GetAccount().GetLocation(), "fr");
  auto saved = SaveData::LoadGameData(SavePath().string());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetAccount().GetLocation(), "fr");
}

class TitleDamagedSaveTest : public TitleTest {
 protected:
  void Prepare() override {
    std::ofstream(SavePath(), std::ios::binary) << "this is not a save file";
  }
  void ExpectToldAndKeptAside();
};

TEST_F(TitleDamagedSaveTest, ADamagedSaveIsMovedAsideAndThePlayerTold) {
  LoadScene("Title");
  ExpectToldAndKeptAside();
}

// The desktop reads the save before any scene opens; by the time the title reads it the
// damaged file is already set aside, and the title still tells the player, once.
TEST_F(TitleDamagedSaveTest, ADamagedSaveReadBeforeTheTitleIsToldThere) {
  const SaveLoadResult early = DataManager::Instance().LoadGame();
  ASSERT_EQ(early.eOutcome, SaveLoadOutcome::e_Damaged) << early.strError;
  TellDamagedSaveAtTitle(early);
  LoadScene("Title");
  ExpectToldAndKeptAside();
  LoadScene("Title");
  EXPECT_EQ(Get("ui.TitleMessageBox.visible"), false) << "told once";
}

void TitleDamagedSaveTest::ExpectToldAndKeptAside() {
  EXPECT_EQ(Get("TitleScene.m_bSaveDamaged"), true);
  EXPECT_EQ(Get("ui.TitleMessageBox.visible"), true);
  EXPECT_EQ(Get("ui.lb_TitleMessage.text").get<std::string>(), m_Session->game().Data().GetText(TextId::SAVE_DAMAGED));
  EXPECT_FALSE(Get("ui.lb_TitleMessage.text").get<std::string>().empty());

  // The unreadable bytes are kept whole next to the new save.
  int moved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_DataDir)) {
    if (entry.path().filename().string().rfind("gwk.bin.damaged-", 0) == 0) {
      ++moved;
      EXPECT_EQ(ReadAll(entry.path()), "this is not a save file");
    }
  }
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(SaveData::LoadGameData(SavePath().string()));

  EXPECT_EQ(Send({{"cmd", "press"}, {"button", "ib_TitleMessageOK"}})["ok"], true);
  EXPECT_EQ(Get("ui.TitleMessageBox.visible"), false);
}

TEST_F(TitleTest, TouchIsIgnoredForThreeSecondsThenFadesToTheLobby) {
  LoadScene("Title");
  Step(46);  // frame 47, 2.94 s
  EXPECT_EQ(Get("TitleScene.m_bTouch"), false);
  EXPECT_EQ(Send({{"cmd", "press"}, {"button", "ib_Start"}})["ok"], true);
  Step(1);  // exactly 3 s: not past it yet
  EXPECT_EQ(Get("TitleScene.m_bTouch"), false);
  EXPECT_EQ(Get("TitleScene.m_bFadeOut"), false);
  EXPECT_EQ(Get("ui.spr_TitleFade.visible"), false);

  Step(1);
  EXPECT_EQ(Get("TitleScene.m_bTouch"), true);
  EXPECT_EQ(Send({{"cmd", "press"}, {"button", "ib_Start"}})["ok"], true);
  EXPECT_EQ(Get("TitleScene.m_bFadeOut"), true);
  EXPECT_EQ(Get("ui.spr_TitleFade.visible"), true);
  Step(16);  // exactly one second of fading: not past it yet
  EXPECT_EQ(SceneName(), "Title");
  EXPECT_NEAR(Get("ui.spr_TitleFade.alpha").get<float>(), 1.0f, 1e-6);
  Step(1);
  EXPECT_EQ(SceneName(), "Lobby");
}

TEST_F(TitleTest, TheTouchLabelBlinksHalfASecondOnHalfASecondOff) {
  LoadScene("Title");
  Step(48);  // touch accepted at frame 49
  ASSERT_EQ(Get("TitleScene.m_bTouch"), true);
  EXPECT_EQ(Get("ui.lb_TouchToStart.visible"), false);
  struct Phase {
    int frames;
    bool visible;
  };
  // m_fBlink climbs to 1 in eight frames (shown), falls to 0 in eight more (hidden).
  const Phase phases[] = {{1, false}, {6, false}, {1, true}, {7, true}, {1, false}, {7, false}, {1, true}};
  int frame = 49;
  for (const Phase& p : phases) {
    Step(p.frames);
    frame += p.frames;
    EXPECT_EQ(Get("ui.lb_TouchToStart.visible"), p.visible) << "frame " << frame;
  }
}

TEST_F(TitleTest, LoginRepliesOnlyTheOutdatedPayloadOpensVersionUpdate) {
  struct Case {
    const char* body;
    const char* scene;
  };
  const Case cases[] = {{"0|999", "VersionUpdate"}, {"0|1", "Title"}, {"999", "Title"}, {"0|999|x", "VersionUpdate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoadScene("Title");
    Send({{"cmd", "net"}, {"reply", {{"match", "loginAccount"}, {"body", c.body}}}});
    Step(3);
    EXPECT_EQ(SceneName(), c.scene);
    if (std::string(c.scene) == "Title") {
      EXPECT_EQ(Get("PHP.m_bRecvMsg"), false) << "the title takes the reply";
    }
  }
}

TEST_F(TitleTest, AnOutdatedReplyInterruptsTheFade) {
  LoadScene("Title");
  Step(50);
  Send({{"cmd", "press"}, {"button", "ib_Start"}});
  Step(5);
  ASSERT_EQ(Get("TitleScene.m_bFadeOut"), true);
  Send({{"cmd", "net"}, {"reply", {{"match", "loginAccount"}, {"body", "0|999"}}}});
  Step(3);
  EXPECT_EQ(SceneName(), "VersionUpdate");
}

class TitleOfflineTest : public TitleTest {
 protected:
  std::string Server() const override { return "none"; }
};

TEST_F(TitleOfflineTest, WithTheServerLinkOffTheTitleStillReachesTheLobby) {
  LoadScene("Title");
  Step(25 * 16);  // long past any time-out: nothing but the player's touch moves on
  EXPECT_EQ(SceneName(), "Title");
  EXPECT_EQ(Send({{"cmd", "press"}, {"button", "ib_Start"}})["ok"], true);
  Step(17);
  EXPECT_EQ(SceneName(), "Lobby");
}

}  // namespace
}  // namespace gw::test
