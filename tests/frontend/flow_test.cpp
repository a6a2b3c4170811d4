/*
 * Drives the start-up screens through a headless session and checks which scene each one leads to.
 * LoadScene opens a screen and runs its first frame, Step runs further frames, and Get reads
 * fields and widgets back by path. The version update test plays the server as well, queueing a
 * canned reply that the screen picks up on a later frame. The scene name and spinning icon tests
 * need no session: one calls a static function, the other steps a bare World.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/data_manager.h"
#include "frontend/loading_scene.h"
#include "frontend/network_loading.h"
#include "frontend_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/settings/build_settings.h"
#include "session/game_session.h"

namespace gw::test {
namespace {

class LoadingTest : public FrontendTest {
 protected:
  // At 0.05 s a frame the 1.5 s wait is 30 frames, so the frame counts below depend on this value.
  float Dt() const override { return 0.05f; }
};

TEST_F(LoadingTest, PicksTheGameSceneByModeAndDayAfterOneAndAHalfSeconds) {
  struct Case {
    int mode, day;
    const char* scene;
  };
  const Case cases[] = {
      {0, 1, "Day01"}, {0, 9, "Day09"}, {0, 10, "Day10"}, {0, 25, "Day25"},
      {1, 4, "Infinity"}, {2, 12, "Infinity"},
      {0, 26, "Lobby"},  // no such map: back to the lobby rather than stuck here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Mode and day go in before the scene loads, since one session serves all the cases and still
    // holds the previous case's values.
    m_Session->game().Data().m_nGameMode = c.mode;
    m_Session->game().Data().m_nDay = c.day;
    LoadScene("Loading");
    // The load already ran one frame, so this makes 29 frames: 29 * 0.05 = 1.45 s, with the bar at
    // 1.45 / 1.5, about 0.967.
    Step(28);  // 1.45 s
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_NEAR(Get("ui.spr_LoadingProgress.fill").get<float>(), 29 * 0.05f / 1.5f, 1e-4);
    // Frame 31 is 1.55 s, past the limit, so the next scene must be showing.
    Step(2);
    EXPECT_EQ(SceneName(), c.scene);
  }
}

TEST_F(LoadingTest, ShowsOneOfTheSixTipsInTheAccountsLanguage) {
  std::set<int> seen;
  // Each load draws a tip afresh. Forty loads leave plenty of room for all six to appear, which
  // the size check after the loop demands.
  for (int i = 0; i < 40; ++i) {
    LoadScene("Loading");
    const int tip = Get("LoadingScene.m_nTipID").get<int>();
    ASSERT_GE(tip, 1201);
    ASSERT_LE(tip, 1206);
    seen.insert(tip);
    EXPECT_EQ(Get("ui.lb_LoadingTip.text").get<std::string>(), m_Session->game().Data().GetText(tip));
  }
  EXPECT_EQ(seen.size(), 6u) << "every tip turns up";

  // The scene is loaded again after the option changes, and the label must then match the
  // GetComment_kr text of whichever tip was drawn.
  Send({{"cmd", "set"}, {"path", "Account.m_eLanguageOption"}, {"value", 23}});
  LoadScene("Loading");
  const int tip = Get("LoadingScene.m_nTipID").get<int>();
  EXPECT_EQ(Get("ui.lb_LoadingTip.text").get<std::string>(), m_Session->game().Data().GetTextData().GetComment_kr(tip));
}

TEST(LoadingSceneName, DaysBelowTenArePadded) {
  EXPECT_EQ(LoadingScene::GameSceneName(0, 9), "Day09");
  EXPECT_EQ(LoadingScene::GameSceneName(0, 10), "Day10");
  EXPECT_EQ(LoadingScene::GameSceneName(1, 9), "Infinity");
}

using VersionUpdateTest = LoadingTest;

TEST_F(VersionUpdateTest, AsksForTheUpdateAddressAndOpensTheStorePage) {
  LoadScene("VersionUpdate");
  const auto urls = Send({{"cmd", "net"}})["requests"];
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0].get<std::string>().find("checkversionurl.php?device=android"), std::string::npos);
  EXPECT_EQ(Get("VersionUpdate.m_strDevice"), "android");
  EXPECT_EQ(Get("VersionUpdate.m_strUpdateURL"), "");

  // Only the part after the bar ends up in m_strUpdateURL. The cleared m_bRecvMsg shows that the
  // screen has consumed the reply.
  Send({{"cmd", "net"}, {"reply", {{"match", "checkversionurl"}, {"body", "0|id123456"}}}});
  Step(2);
  EXPECT_EQ(Get("VersionUpdate.m_strUpdateURL"), "id123456");
  EXPECT_EQ(Get("PHP.m_bRecvMsg"), false);

  // The list of opened addresses belongs to Device, not to this session, so the test compares
  // against the count before the press.
  const std::size_t before = Device::OpenedURLs().size();
  EXPECT_EQ(Send({{"cmd", "press"}, {"button", "ib_Update"}})["ok"], true);
  EXPECT_EQ(Get("VersionUpdate.m_strOpenedURL"), CurrentBuildSettings().strStorePage);
  // m_strOpenedURL is expected in either case, but the device records an opening only for an
  // address it can open.
  if (Device::IsOpenableURL(CurrentBuildSettings().strStorePage)) {
    ASSERT_EQ(Device::OpenedURLs().size(), before + 1);
    EXPECT_EQ(Device::OpenedURLs().back(), CurrentBuildSettings().strStorePage);
  }
  // No way back: the screen stays whatever else happens.
  Step(100);
  EXPECT_EQ(SceneName(), "VersionUpdate");
}

TEST(NetworkLoadingIcon, SpinsMinus300DegreesASecondOnlyWhileShown) {
  World world;
  GameObjectRef icon = world.CreateGameObject("spr_NetworkLoading");
  icon->AddComponent<NetworkLoading>();
  world.Step(0.1f);  // first frame: Start and Update
  // -300 * 0.1 = -30 degrees, read back as 330. Another 0.5 s turns it by -150 to 180, where it
  // stays once the object is inactive.
  EXPECT_NEAR(icon->transform().localEulerAngles().z, 330.0f, 1e-3);
  world.Step(0.5f);
  EXPECT_NEAR(icon->transform().localEulerAngles().z, 180.0f, 1e-3);
  icon->SetActive(false);
  world.Step(0.5f);
  EXPECT_NEAR(icon->transform().localEulerAngles().z, 180.0f, 1e-3);
}

}  // namespace
}  // namespace gw::test
