#pragma once

// A controller's seven rewarded-video callbacks, subscribed in the service's order
// (loaded, failed to load, opening, started, rewarded, closed, leaving the application)
// and unsubscribed together. The lobby and the game both listen this way.

#include <array>
#include <string>

#include "platform/ads/advertising.h"

namespace gw {

class RewardedVideoSubscription {
 public:
  template <class Controller>
  void Subscribe(RewardBasedVideoAd& video, Controller& c) {
    Unsubscribe();
    m_pVideo = &video;
    m_Tokens = {video.OnAdLoaded.Subscribe([&c] { c.HandleRewardBasedVideoLoaded(); }),
                video.OnAdFailedToLoad.Subscribe(
                    [&c](const std::string& m) { c.HandleRewardBasedVideoFailedToLoad(m); }),
                video.OnAdOpening.Subscribe([&c] { c.HandleRewardBasedVideoOpened(); }),
                video.OnAdStarted.Subscribe([&c] { c.HandleRewardBasedVideoStarted(); }),
                video.OnAdRewarded.Subscribe([&c](const AdReward&) { c.HandleRewardBasedVideoRewarded(); }),
                video.OnAdClosed.Subscribe([&c] { c.HandleRewardBasedVideoClosed(); }),
                video.OnAdLeavingApplication.Subscribe([&c] { c.HandleRewardBasedVideoLeftApplication(); })};
  }
  // Safe to call more than once, and when nothing was subscribed.
  void Unsubscribe();
  bool Subscribed() const { return m_pVideo != nullptr; }

 private:
  RewardBasedVideoAd* m_pVideo = nullptr;
  std::array<int, 7> m_Tokens{};
};

}  // namespace gw
