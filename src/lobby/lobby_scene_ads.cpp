// Rewarded adverts and the interstitial of the story start. Callbacks only leave
// flags; the per-frame update grants, reports and saves.

#include "data/data_manager.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "net/request_catalogue.h"
#include "net/server_requests.h"
#include "platform/ads/advertising.h"
#include "platform/clock/clock.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

// Adverts are requested, shown and turned into rewards in separate steps. A press shows a loaded
// advert and remembers the reward kind; the rewarded callback raises a flag, and the update
// methods act on raised flags, clearing each first so one event counts once. The closed callbacks
// also ask for the next advert. Here the ids are set and the rewarded callbacks subscribed before
// the first requests, which need both.
void LobbyScene::InitADS() {
  const BuildSettings& settings = CurrentBuildSettings();
  m_ads_reward_id = settings.strRewardedAdId;
  m_ads_interstitial_id = settings.strInterstitialAdId;
  Advertising& ads = AdvertsOf(world());
  ads.Initialize(m_ads_appId);
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  m_RewardedVideoCallbacks.Subscribe(video, *this);
  RequestRewardBasedVideo();
  RequestInterstitialAd();
}

void LobbyScene::RequestRewardBasedVideo() {
  AdvertsOf(world()).GetRewardBasedVideo().LoadAd(AdRequest{}, m_ads_reward_id);
}

void LobbyScene::RequestInterstitialAd() {
  // The token belongs to the old advert, so it is unsubscribed and destroyed before the pointer
  // and the token are overwritten.
  if (m_ads_interstitialAd) {
    m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nTokInterClosed);
    m_ads_interstitialAd->Destroy();
  }
  m_ads_interstitialAd = AdvertsOf(world()).CreateInterstitial(m_ads_interstitial_id);
  m_nTokInterClosed = m_ads_interstitialAd->OnAdClosed.Subscribe([this] { HandleOnInterstitialAdClosed(); });
  m_ads_interstitialAd->LoadAd(AdRequest{});
}

void LobbyScene::HandleRewardBasedVideoFailedToLoad(const std::string& strMessage) {
  m_bADSMessage = true;
  m_strADSMessage = strMessage;
}

void LobbyScene::HandleRewardBasedVideoRewarded() { m_bADSReward = true; }

void LobbyScene::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void LobbyScene::HandleOnInterstitialAdClosed() {
  // Replaces the shown advert with a fresh request; the flag then lets UpdateADSInter load the
  // "Loading" scene.
  RequestInterstitialAd();
  m_bADSinterstitial = true;
}

void LobbyScene::OnClickShowRewardVideo(ADS_REWARD eReward) {
  RewardBasedVideoAd& video = AdvertsOf(world()).GetRewardBasedVideo();
  if (!video.IsLoaded()) {
    RequestRewardBasedVideo();
    if (DataOf(world()).m_nGameState != 5) ShowNotice(1029);
  }
  // Asked again instead of using an else, so an advert that is ready straight after the request
  // still shows on this press.
  if (video.IsLoaded()) {
    // UpdateADSReward reads this kind once the advert has been rewarded, so it must be set before
    // Show.
    m_eADS_RewardType = eReward;
    video.Show();
  }
}

void LobbyScene::OnClickShowVideoADS(ADS_REWARD /*eReward*/) { ShowNotice(1029); }

void LobbyScene::OnShowInterstitialAd() {
  if (m_ads_interstitialAd && m_ads_interstitialAd->IsLoaded()) {
    m_ads_interstitialAd->Show();
    SendUpdateInterADS(DataOf(world()));
    // The scene change waits for the advert to close.
    return;
  }
  // Without a loaded advert, presses are counted from 0: the first two leave 1 and 2, and the
  // third finds 2, resets to 0 and asks for the scene change. The increment below then leaves 1,
  // so the next change comes two presses later.
  if (m_nADSButtonCount > 1) {
    m_nADSButtonCount = 0;
    m_bADSinterstitial = true;
  }
  ++m_nADSButtonCount;
  RequestInterstitialAd();
}

void LobbyScene::UpdateADSReward() {
  if (!m_bADSReward) return;
  m_bADSReward = false;
  DataManager& dm = DataOf(world());
  Account& a = dm.GetAccount();
  const ADS_REWARD eType = m_eADS_RewardType;
  switch (eType) {
    case ADS_REWARD::e_GOLD:
      a.AddGold(500);
      SendUpdateMoney(DataOf(world()), requests::e_MONEY_GOLD, 500);
      // The account's copy is what gets saved below; the scene's copy is kept equal to it.
      a.m_tAddGoldTime = Clock::Now();
      m_tAddGoldTime = a.m_tAddGoldTime;
      ShowW(m_lbAddGold_Time, true);
      m_fAddGoldRecoverViewTime = 0.0f;
      m_bAddGoldRecover = false;
      break;
    case ADS_REWARD::e_CASH:
      a.AddFreeCash(50);
      SendUpdateMoney(DataOf(world()), requests::e_MONEY_FREECASH, 50);
      a.m_tAddCashTime = Clock::Now();
      m_tAddCashTime = a.m_tAddCashTime;
      ShowW(m_lbAddCash_Time, true);
      m_fAddCashRecoverViewTime = 0.0f;
      m_bAddCashRecover = false;
      break;
    case ADS_REWARD::e_STAMINA:
      a.AddStamina(1);
      break;
    case ADS_REWARD::e_ATTENDANCE:
      // The check-in has already advanced the day count, so this pays the same day's reward again;
      // the claim is closed afterwards.
      AttendanceReward();
      m_Attendance.SecondHelpingTaken(Ctx());
      break;
    case ADS_REWARD::e_RANDOMBOX:
      a.m_tRandomBoxTime = Clock::Now();
      m_tRandomBoxTime = a.m_tRandomBoxTime;
      if (m_ibRadomBox_AD != nullptr) m_ibRadomBox_AD->Enable(false);
      ShowW(m_sprRadomBoxNotify_Title, false);
      ShowW(m_sprRadomBoxNotify_Sub, false);
      ShowW(m_sprRadomBoxNotify_Button, false);
      m_bRandomBoxRecover = false;
      OpenRandomBoxItem(2);
      break;
    case ADS_REWARD::e_REPAIR_WEAPON:
      ApplyWeaponRepairAD();
      break;
    case ADS_REWARD::e_DROPRATE_2X:
      SendUpdateADS(DataOf(world()), ADS_REWARD::e_DROPRATE_2X);
      dm.m_nItemDropRate = 2;
      LoadScene("Loading");
      // Leaves before the shared tail, having sent its own report: no account save here, and the
      // reward kind stays set.
      return;
    default:
      break;
  }
  SaveAccount();
  SendUpdateADS(DataOf(world()), eType);
  m_eADS_RewardType = ADS_REWARD::e_NONE;
}

void LobbyScene::UpdateADSInter() {
  if (!m_bADSinterstitial) return;
  m_bADSinterstitial = false;
  LoadScene("Loading");
}

void LobbyScene::UpdateADSMessage() { m_bADSMessage = false; }

}  // namespace gw
