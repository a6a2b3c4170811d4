/*
 * Prepares a rewarded video and an interstitial for the game and turns the end of either into one
 * trip to the lobby. InitADS subscribes to the video and asks for both adverts. The callbacks and
 * the show methods set flags, which UpdateADSReward and UpdateADSInter pick up to report to the
 * server and load the scene. ReleaseADS has to run before this object goes away, since the
 * interstitial's callback holds a pointer to it.
 */
#include "data/data_manager.h"
#include "game/game_adverts.h"
#include "game/game_control.h"
#include "net/server_requests.h"
#include "platform/ads/advertising.h"
#include "platform/core/world.h"
#include "platform/settings/build_settings.h"

namespace gw {

void GameAdverts::InitADS() {
  const BuildSettings& settings = CurrentBuildSettings();
  m_ads_reward_id = settings.strRewardedAdId;
  m_ads_interstitial_id = settings.strInterstitialAdId;
  Advertising& ads = AdvertsOf(world());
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

void GameAdverts::ReleaseADS() {
  m_RewardedVideoCallbacks.Unsubscribe();
  m_ads_rewardBasedVideo = nullptr;
  if (m_ads_interstitialAd) m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nADSInterClosedToken);
  m_nADSInterClosedToken = 0;
}

void GameAdverts::RequestRewardBasedVideo() {
  AdvertsOf(world()).GetRewardBasedVideo().LoadAd(AdRequest{}, m_ads_reward_id);
}

void GameAdverts::RequestInterstitialAd() {
  // A new interstitial for every load; the old one no longer reports to this game.
  if (m_ads_interstitialAd) m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nADSInterClosedToken);
  // The old advert had to be unsubscribed first: this line replaces the pointer, and the
  // subscription below replaces the token that belonged to it.
  m_ads_interstitialAd = AdvertsOf(world()).CreateInterstitial(m_ads_interstitial_id);
  m_ads_interstitialAd->LoadAd(AdRequest{});
  m_nADSInterClosedToken = m_ads_interstitialAd->OnAdClosed.Subscribe([this] { HandleOnInterstitialAdClosed(); });
}

void GameAdverts::HandleRewardBasedVideoLoaded() {}

void GameAdverts::HandleRewardBasedVideoFailedToLoad(const std::string& strMessage) {
  m_bADSMessage = true;
  m_strADSMessage = strMessage;
}

void GameAdverts::HandleRewardBasedVideoOpened() {}

void GameAdverts::HandleRewardBasedVideoStarted() {}

void GameAdverts::HandleRewardBasedVideoRewarded() { m_bADSReward = true; }

// A video that has been closed is followed at once by a request for the next one.
void GameAdverts::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void GameAdverts::HandleRewardBasedVideoLeftApplication() {}

void GameAdverts::HandleOnInterstitialAdClosed() {
  if (m_ads_interstitialAd) m_ads_interstitialAd->Destroy();
  RequestInterstitialAd();
  // Only the flag is set here; the report and the scene change wait for UpdateADSInter.
  m_bADSinterstitial = true;
}

void GameAdverts::OnClickShowRewardVideo() {
  RewardBasedVideoAd& video = AdvertsOf(world()).GetRewardBasedVideo();
  // Nothing to show (no network, no fill): leave on the next frame without an advert.
  if (!video.IsLoaded()) {
    RequestRewardBasedVideo();
    m_bADSReward = true;
  }
  if (video.IsLoaded()) video.Show();
}

void GameAdverts::OnShowInterstitialAd() {
  if (m_ads_interstitialAd && m_ads_interstitialAd->IsLoaded()) {
    m_ads_interstitialAd->Show();
    return;
  }
  // With no interstitial ready, the player leaves just as if one had been closed, and another is
  // requested.
  m_bADSinterstitial = true;
  RequestInterstitialAd();
}

void GameAdverts::UpdateADSReward() {
  if (!m_bADSReward || m_bLeavingForLobby) return;
  m_bADSReward = false;
  // Nothing in this class clears this again, so if the interstitial's flag is also set,
  // UpdateADSInter returns early and neither a second report nor a second scene load follows.
  m_bLeavingForLobby = true;
  SendUpdateADS(DataOf(world()), ADS_REWARD::e_EXIT);
  m_Game.world().LoadScene("Lobby");
}

void GameAdverts::UpdateADSInter() {
  // Both exits lead to the lobby; only the first one to come reports.
  if (!m_bADSinterstitial || m_bLeavingForLobby) return;
  m_bADSinterstitial = false;
  m_bLeavingForLobby = true;
  SendUpdateInterADS(DataOf(world()));
  m_Game.world().LoadScene("Lobby");
}

void GameAdverts::UpdateADSMessage() { m_bADSMessage = false; }

}  // namespace gw
