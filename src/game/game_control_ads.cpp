// Leaving a game through an advert: the rewarded video of the back-to-lobby question and
// the interstitial after the result popup. The service's callbacks only leave flags; the
// per-frame update reports to the server and changes the scene.

#include "data/data_manager.h"
#include "game/game_control.h"
#include "net/server_requests.h"
#include "platform/ads/advertising.h"
#include "platform/core/world.h"
#include "platform/settings/build_settings.h"

namespace gw {

void GameControl::InitADS() {
  const BuildSettings& settings = CurrentBuildSettings();
  m_ads_reward_id = settings.strRewardedAdId;
  m_ads_interstitial_id = settings.strInterstitialAdId;
  Advertising& ads = Advertising::Instance();
  // 1.
  ads.Initialize(m_ads_appId);
  // 2. Subscribed in the service's order: loaded, failed, opening, started, rewarded,
  // closed, leaving the application.
  m_ads_rewardBasedVideo = &ads.GetRewardBasedVideo();
  m_RewardedVideoCallbacks.Subscribe(*m_ads_rewardBasedVideo, *this);
  // 3., 4.
  RequestRewardBasedVideo();
  RequestInterstitialAd();
}

void GameControl::ReleaseADS() {
  m_RewardedVideoCallbacks.Unsubscribe();
  m_ads_rewardBasedVideo = nullptr;
  if (m_ads_interstitialAd) m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nADSInterClosedToken);
  m_nADSInterClosedToken = 0;
}

void GameControl::RequestRewardBasedVideo() {
  Advertising::Instance().GetRewardBasedVideo().LoadAd(AdRequest{}, m_ads_reward_id);
}

void GameControl::RequestInterstitialAd() {
  // A new interstitial for every load; the old one no longer reports to this game.
  if (m_ads_interstitialAd) m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nADSInterClosedToken);
  m_ads_interstitialAd = Advertising::Instance().CreateInterstitial(m_ads_interstitial_id);
  m_ads_interstitialAd->LoadAd(AdRequest{});
  m_nADSInterClosedToken = m_ads_interstitialAd->OnAdClosed.Subscribe([this] { HandleOnInterstitialAdClosed(); });
}

void GameControl::HandleRewardBasedVideoLoaded() {}

void GameControl::HandleRewardBasedVideoFailedToLoad(const std::string& strMessage) {
  m_bADSMessage = true;
  m_strADSMessage = strMessage;
}

void GameControl::HandleRewardBasedVideoOpened() {}

void GameControl::HandleRewardBasedVideoStarted() {}

void GameControl::HandleRewardBasedVideoRewarded() { m_bADSReward = true; }

void GameControl::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void GameControl::HandleRewardBasedVideoLeftApplication() {}

void GameControl::HandleOnInterstitialAdClosed() {
  if (m_ads_interstitialAd) m_ads_interstitialAd->Destroy();
  RequestInterstitialAd();
  m_bADSinterstitial = true;
}

void GameControl::OnClickShowRewardVideo() {
  RewardBasedVideoAd& video = Advertising::Instance().GetRewardBasedVideo();
  // Nothing to show (no network, no fill): leave on the next frame without an advert.
  if (!video.IsLoaded()) {
    RequestRewardBasedVideo();
    m_bADSReward = true;
  }
  if (video.IsLoaded()) video.Show();
}

void GameControl::OnShowInterstitialAd() {
  if (m_ads_interstitialAd && m_ads_interstitialAd->IsLoaded()) {
    m_ads_interstitialAd->Show();
    return;
  }
  m_bADSinterstitial = true;
  RequestInterstitialAd();
}

void GameControl::UpdateADSReward() {
  if (!m_bADSReward || m_bLeavingForLobby) return;
  m_bADSReward = false;
  m_bLeavingForLobby = true;
  SendUpdateADS(ADS_REWARD::e_EXIT);
  world().LoadScene("Lobby");
}

void GameControl::UpdateADSInter() {
  // Both exits lead to the lobby; only the first one to come reports.
  if (!m_bADSinterstitial || m_bLeavingForLobby) return;
  m_bADSinterstitial = false;
  m_bLeavingForLobby = true;
  SendUpdateInterADS();
  world().LoadScene("Lobby");
}

void GameControl::UpdateADSMessage() { m_bADSMessage = false; }

}  // namespace gw
