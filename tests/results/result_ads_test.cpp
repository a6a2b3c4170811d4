// Leaving a game through its adverts with a provider that fills, fails or is closed
// early, and the callbacks the game stops hearing when its scene ends.

#include <gtest/gtest.h>

#include "platform/ads/advertising.h"
#include "result_fixture.h"

namespace gw::results_test {
namespace {

class FilledAdverts : public ResultGame {
 protected:
  FilledAdverts() { m_strAds = "fill"; }
};

class FailingAdverts : public ResultGame {
 protected:
  FailingAdverts() { m_strAds = "fail"; }
};

TEST_F(FilledAdverts, AWatchedVideoLeavesWithTheExitReport) {
  Play(1);
  Step(1);  // the video loaded at set-up is ready
  ASSERT_TRUE(ads().GetRewardBasedVideo().IsLoaded());
  gc().OnPressPauseMenu();
  gc().OnpressBackToLobby();
  ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_Yes"}}).value("ok", false));
  EXPECT_EQ(SceneName(), "Day01");  // the reward arrives with the next frame's callbacks
  Step(1);
  EXPECT_EQ(SceneName(), "Lobby");
  const auto reports = Requests("updateADS.php");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("type=9"), std::string::npos) << reports[0];
  EXPECT_TRUE(Requests("updateinterADS").empty());
}

TEST_F(FilledAdverts, TheInterstitialIsShownBeforeTheLobby) {
  Play(1);
  Step(1);
  gc().SetResult(true);
  Seconds(2.1f);
  const std::size_t shownBefore = ads().History().size();
  gc().OnPressResultPopup();
  bool shown = false;
  for (std::size_t i = shownBefore; i < ads().History().size(); ++i) {
    shown = shown || ads().History()[i] == "show interstitial";
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(gc().m_Adverts.m_bADSinterstitial);  // set by the closed callback, between frames
  Step(1);
  EXPECT_EQ(SceneName(), "Lobby");
  EXPECT_EQ(Requests("updateinterADS.php").size(), 1u);
}

TEST_F(FilledAdverts, SceneEndStopsListening) {
  RewardBasedVideoAd& video = ads().GetRewardBasedVideo();
  const std::size_t before = video.OnAdRewarded.Count();
  Play(1);
  EXPECT_EQ(video.OnAdRewarded.Count(), before + 1);
  EXPECT_EQ(video.OnAdLeavingApplication.Count(), before + 1);
  std::weak_ptr<InterstitialAd> inter = gc().m_Adverts.m_ads_interstitialAd;
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Ending_Airport"}}).value("ok", false));
  EXPECT_EQ(video.OnAdRewarded.Count(), before);
  EXPECT_EQ(video.OnAdClosed.Count(), before);
  if (auto a = inter.lock()) {
    EXPECT_EQ(a->OnAdClosed.Count(), 0u);
  }
}

TEST_F(FailingAdverts, AFailedLoadIsNotedOnlyUntilTheEndOfTheFrame) {
  Play(1);
  Step(1);  // the failure arrives between frames and is cleared at the end of this one
  EXPECT_FALSE(gc().m_Adverts.m_bADSMessage);
  EXPECT_FALSE(gc().m_Adverts.m_strADSMessage.empty());
  // Nothing to show: the exits leave at once.
  gc().SetResult(true);
  Seconds(2.1f);
  gc().OnPressResultPopup();
  Step(1);
  EXPECT_EQ(SceneName(), "Lobby");
  EXPECT_EQ(Requests("updateinterADS.php").size(), 1u);
}

}  // namespace
}  // namespace gw::results_test
