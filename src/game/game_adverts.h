#pragma once

// Leaving a game through an advert: the rewarded video of the back-to-lobby question and
// the interstitial after the result popup. The service's callbacks only leave flags; the
// per-frame update reports to the server and changes the scene.

#include <memory>
#include <string>

#include "game/game_part.h"
#include "platform/ads/rewarded_video_subscription.h"

namespace gw {

class InterstitialAd;
class RewardBasedVideoAd;

class GameAdverts : public GamePart {
 public:
  using GamePart::GamePart;

  void InitADS();
  // Scene end: the advert callbacks of this game are unsubscribed.
  void ReleaseADS();
  void RequestRewardBasedVideo();
  void RequestInterstitialAd();
  void OnClickShowRewardVideo();
  void OnShowInterstitialAd();
  void UpdateADSReward();
  void UpdateADSInter();
  void UpdateADSMessage();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& strMessage);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleOnInterstitialAdClosed();

  std::string m_ads_appId;
  std::string m_ads_reward_id;
  std::string m_ads_interstitial_id;
  RewardBasedVideoAd* m_ads_rewardBasedVideo = nullptr;
  std::shared_ptr<InterstitialAd> m_ads_interstitialAd;
  bool m_bADSMessage = false;
  bool m_bADSReward = false;
  bool m_bADSinterstitial = false;
  std::string m_strADSMessage;

 private:
  // Subscription tokens of the advert callbacks (0: none).
  RewardedVideoSubscription m_RewardedVideoCallbacks;
  int m_nADSInterClosedToken = 0;
  // An advert exit has asked for the lobby this frame.
  bool m_bLeavingForLobby = false;
};

}  // namespace gw
