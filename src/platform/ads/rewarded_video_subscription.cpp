/*
 * Drops all seven callbacks together. Tokens pair with events by position only, so this order must
 * match the one Subscribe fills the array in.
 */
#include "platform/ads/rewarded_video_subscription.h"

namespace gw {

void RewardedVideoSubscription::Unsubscribe() {
  if (m_pVideo == nullptr) return;
  RewardBasedVideoAd& video = *m_pVideo;
  video.OnAdLoaded.Unsubscribe(m_Tokens[0]);
  video.OnAdFailedToLoad.Unsubscribe(m_Tokens[1]);
  video.OnAdOpening.Unsubscribe(m_Tokens[2]);
  video.OnAdStarted.Unsubscribe(m_Tokens[3]);
  video.OnAdRewarded.Unsubscribe(m_Tokens[4]);
  video.OnAdClosed.Unsubscribe(m_Tokens[5]);
  video.OnAdLeavingApplication.Unsubscribe(m_Tokens[6]);
  m_pVideo = nullptr;
  m_Tokens.fill(0);
}

}  // namespace gw
