/*
 * Drives rewarded videos and interstitials through Advertising and checks which events arrive, and
 * when. Load and Show only make requests; the provider's answers wait until Pump delivers them to
 * the subscribed handlers, so the tests alternate requests and pumps. A provider decides the
 * outcome: the scripted one follows a chosen mode, the house one runs a countdown on the seconds
 * given to Pump, and "none" does not answer. The provider must be set before the first request,
 * and handlers must be subscribed before the pump that delivers their event.
 */
#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw {
namespace {

// Records callbacks the way a controller does: each only sets a flag or notes a word.
struct Listener {
  // Kept in order of delivery, so a comparison with a list checks both which events came and their
  // sequence.
  std::vector<std::string> events;
  // The handlers capture this, so the Listener must stay alive and must not move while the ad can
  // still raise events. The token from Subscribe is dropped, so these handlers cannot be removed
  // one by one.
  void Attach(RewardBasedVideoAd& v) {
    v.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
    v.OnAdFailedToLoad.Subscribe([this](const std::string& m) { events.push_back("failed:" + m); });
    v.OnAdOpening.Subscribe([this] { events.push_back("opening"); });
    v.OnAdStarted.Subscribe([this] { events.push_back("started"); });
    v.OnAdRewarded.Subscribe([this](const AdReward&) { events.push_back("rewarded"); });
    v.OnAdClosed.Subscribe([this] { events.push_back("closed"); });
  }
};

class AdsTest : public ::testing::Test {
 protected:
  Advertising ads;
  // Hands ownership to ads and returns a plain pointer for steering the provider later. The
  // pointer is good only while ads keeps that provider.
  ScriptedAdProvider* UseScripted(ScriptedAdMode mode) {
    auto p = std::make_unique<ScriptedAdProvider>(mode);
    ScriptedAdProvider* raw = p.get();
    ads.SetProvider(std::move(p));
    return raw;
  }
};

// Follows one video from request to close, checking after each call that nothing is delivered
// before the next Pump.
TEST_F(AdsTest, CallbacksRunOnlyWhenPumpedBetweenFrames) {
  UseScripted(ScriptedAdMode::Fill);
  Listener l;
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  l.Attach(video);
  video.LoadAd(AdRequest{}, "unit");
  EXPECT_TRUE(l.events.empty());
  EXPECT_FALSE(video.IsLoaded());  // loaded only once the answer is delivered
  ads.Pump(0.016f);
  EXPECT_EQ(l.events, std::vector<std::string>{"loaded"});
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  EXPECT_EQ(l.events.size(), 1u);
  // Show uses up the loaded ad at once, although its events wait for the pump; showing again needs
  // a new load.
  EXPECT_FALSE(video.IsLoaded());
  ads.Pump(0.016f);
  EXPECT_EQ(l.events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
}

TEST_F(AdsTest, ScriptedModesDecideLoadAndShow) {
  struct Case {
    ScriptedAdMode mode;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ScriptedAdMode::Fill, {"loaded", "opening", "started", "rewarded", "closed"}},
      {ScriptedAdMode::Close, {"loaded", "opening", "started", "closed"}},
      {ScriptedAdMode::Fail, {"failed:No fill"}},
      {ScriptedAdMode::None, {}},
  };
  for (const Case& c : cases) {
    // The Listener of the previous case is already destroyed here, so its handlers must not be
    // reached again; each case starts with a fresh provider and new subscriptions.
    ads.Reset();
    UseScripted(c.mode);
    Listener l;
    RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
    l.Attach(video);
    video.LoadAd(AdRequest{}, "unit");
    ads.Pump(0);
    video.Show();  // ignored unless loaded
    ads.Pump(0);
    EXPECT_EQ(l.events, c.expected) << ScriptedAdModeName(c.mode);
  }
}

// Loaded under Fill but shown under Close: the ending follows the mode in force at Show, so no
// reward is given.
TEST_F(AdsTest, ModeAtShowTimeDecidesTheEnding) {
  ScriptedAdProvider* p = UseScripted(ScriptedAdMode::Fill);
  Listener l;
  l.Attach(ads.GetRewardBasedVideo());
  ads.GetRewardBasedVideo().LoadAd(AdRequest{}, "unit");
  ads.Pump(0);
  p->SetMode(ScriptedAdMode::Close);
  ads.GetRewardBasedVideo().Show();
  ads.Pump(0);
  EXPECT_EQ(l.events.back(), "closed");
  EXPECT_EQ(std::count(l.events.begin(), l.events.end(), "rewarded"), 0);
}

TEST_F(AdsTest, UnsubscribedHandlersAreNotCalled) {
  UseScripted(ScriptedAdMode::Fill);
  int calls = 0;
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  const int token = video.OnAdLoaded.Subscribe([&] { ++calls; });
  video.LoadAd(AdRequest{}, "unit");
  // The answer is already waiting when the handler is removed. Handlers are looked up at delivery,
  // so this one is not called, while the ad itself still becomes loaded.
  video.OnAdLoaded.Unsubscribe(token);
  ads.Pump(0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(video.IsLoaded());
}

// A handler may start a new load while Pump is delivering. That answer is left for the following
// pump, so a handler that keeps reloading cannot hold one Pump in an endless loop.
TEST_F(AdsTest, ClosedCallbackThatReloadsIsAnsweredOnTheNextPump) {
  UseScripted(ScriptedAdMode::Close);
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  video.OnAdClosed.Subscribe([&] { video.LoadAd(AdRequest{}, "unit"); });
  video.LoadAd(AdRequest{}, "unit");
  ads.Pump(0);
  video.Show();
  ads.Pump(0);
  EXPECT_FALSE(video.IsLoaded());
  ads.Pump(0);
  EXPECT_TRUE(video.IsLoaded());
}

// Covers an interstitial that runs to its close, then one destroyed while its answer is still
// waiting.
TEST_F(AdsTest, InterstitialClosesAndDestroyedOnesStaySilent) {
  UseScripted(ScriptedAdMode::Fill);
  auto first = ads.CreateInterstitial("inter");
  int closed = 0;
  first->OnAdClosed.Subscribe([&] { ++closed; });
  first->LoadAd(AdRequest{});
  ads.Pump(0);
  ASSERT_TRUE(first->IsLoaded());
  first->Show();
  ads.Pump(0);
  EXPECT_EQ(closed, 1);

  auto second = ads.CreateInterstitial("inter");
  // Counts into the same variable, so a late "loaded" event would raise it from 1 to 2.
  second->OnAdLoaded.Subscribe([&] { ++closed; });
  second->LoadAd(AdRequest{});
  // Destroy ends the ad but not the C++ object, which second still owns; that is why IsLoaded can
  // be asked afterwards.
  second->Destroy();
  ads.Pump(0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(second->IsLoaded());
}

// Silence is the expected result: not even a failure event arrives, however much time is pumped.
TEST_F(AdsTest, NoneProviderNeverLoads) {
  ads.SetProvider(MakeAdProvider("none"));
  Listener l;
  l.Attach(ads.GetRewardBasedVideo());
  ads.GetRewardBasedVideo().LoadAd(AdRequest{}, "unit");
  auto inter = ads.CreateInterstitial("inter");
  inter->LoadAd(AdRequest{});
  for (int i = 0; i < 10; ++i) ads.Pump(1.0f);
  EXPECT_TRUE(l.events.empty());
  EXPECT_FALSE(ads.GetRewardBasedVideo().IsLoaded());
  EXPECT_FALSE(inter->IsLoaded());
}

TEST_F(AdsTest, HouseAdvertRewardsAfterTheCountdownOrClosesEarly) {
  // The first number is the rewarded countdown in seconds, the second the one for interstitials.
  auto provider = std::make_unique<HouseAdProvider>(5.0f, 3.0f);
  HouseAdProvider* house = provider.get();
  ads.SetProvider(std::move(provider));
  Listener l;
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  l.Attach(video);
  video.LoadAd(AdRequest{}, "unit");
  ads.Pump(0);
  video.Show();
  // The countdown goes from 5 to 4 here, to 1 after the pump of 3 seconds, and to 0 after the last
  // full second. No reward may be counted at 1.
  ads.Pump(1.0f);
  EXPECT_TRUE(house->IsShowing());
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_FLOAT_EQ(house->SecondsLeft(), 4.0f);
  ads.Pump(3.0f);
  EXPECT_EQ(std::count(l.events.begin(), l.events.end(), "rewarded"), 0);
  ads.Pump(1.0f);  // countdown over: the reward is queued for the next pump
  ads.Pump(0.0f);
  EXPECT_FALSE(house->IsShowing());
  EXPECT_EQ(l.events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));

  l.events.clear();
  video.LoadAd(AdRequest{}, "unit");
  ads.Pump(0);
  video.Show();
  ads.Pump(1.0f);
  // Closed with 4 of the 5 seconds left, so the events end in "closed" without "rewarded".
  house->Close();
  ads.Pump(0);
  EXPECT_EQ(l.events, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
}

TEST_F(AdsTest, HouseInterstitialClosesAtTheEndOfItsCountdown) {
  ads.SetProvider(std::make_unique<HouseAdProvider>(5.0f, 3.0f));
  auto inter = ads.CreateInterstitial("inter");
  int closed = 0;
  inter->OnAdClosed.Subscribe([&] { ++closed; });
  inter->LoadAd(AdRequest{});
  ads.Pump(0);
  inter->Show();
  // 2.9 of 3 seconds have passed. The zero pump that follows would deliver a close queued by this
  // one, so the count of 0 shows that none was queued.
  ads.Pump(2.9f);
  ads.Pump(0);
  EXPECT_EQ(closed, 0);
  // Brings the total to 3.1 seconds and ends the countdown; the next pump delivers the close.
  ads.Pump(0.2f);
  ads.Pump(0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads.IsShowing());
}

// An unknown name gives a null pointer and not a default provider, so callers can tell a mistyped
// setting.
TEST_F(AdsTest, ProviderNames) {
  for (const char* name : {"none", "house", "fill", "fail", "close"}) EXPECT_NE(MakeAdProvider(name), nullptr) << name;
  EXPECT_EQ(MakeAdProvider("admob"), nullptr);
}

}  // namespace
}  // namespace gw
