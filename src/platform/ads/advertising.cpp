/*
 * Runs adverts between the game and a replaceable provider. An advert object asks the provider to
 * load or show, notes the answer in the history and posts its callbacks to the service's queue,
 * which Pump empties between frames. A show ends in Finish, called at once when the provider
 * already knows the outcome, or later by a provider that presents the advert itself. The rewarded
 * video lives inside the service, while interstitials belong to their callers, so their queued
 * callbacks hold weak pointers and check for Destroy.
 */
#include "platform/ads/advertising.h"

#include "platform/core/world.h"
#include "platform/log.h"

#include "platform/ads/ad_providers.h"

namespace gw {

Advertising::Advertising() : m_pProvider(std::make_unique<NoAdProvider>()), m_RewardBasedVideo(*this) {
  m_pProvider->Attach(this);
}

void Advertising::SetProvider(std::unique_ptr<AdProvider> provider) {
  m_pProvider = provider ? std::move(provider) : std::make_unique<NoAdProvider>();
  m_pProvider->Attach(this);
  Note(std::string("provider ") + m_pProvider->Name());
}

void Advertising::Initialize(const std::string& appId) {
  m_strAppId = appId;
  Note("initialise");
}

// Interstitials must be held by a shared_ptr: otherwise weak_from_this is empty and their queued
// callbacks would do nothing.
std::shared_ptr<InterstitialAd> Advertising::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<InterstitialAd>(*this, unitId);
}

void Advertising::Post(std::function<void()> callback) { m_Queue.push_back(std::move(callback)); }

void Advertising::Note(std::string line) {
  // Logged first, because the move below takes the text away.
  log::Get().debug("ads: {}", line);
  m_History.push_back(std::move(line));
}

void Advertising::Pump(float unscaledDt) {
  // The provider runs first, so an advert that ends in this update has its callbacks delivered by
  // this same pump.
  m_pProvider->Update(unscaledDt);
  // Only what was queued before this pump runs now; callbacks that queue more
  // (a closed video asking for the next one) are answered on a later pump.
  std::deque<std::function<void()>> due;
  due.swap(m_Queue);
  for (auto& callback : due) callback();
}

bool Advertising::IsShowing() const {
  return m_RewardBasedVideo.m_bShowing || !m_pShowingInterstitial.expired();
}

void Advertising::Finish(AdFormat format, bool rewarded) {
  if (format == AdFormat::RewardedVideo) {
    // A repeated end report for the same showing stops here, so the reward is not queued twice.
    if (!m_RewardBasedVideo.m_bShowing) return;
    m_RewardBasedVideo.m_bShowing = false;
    RewardBasedVideoAd* video = &m_RewardBasedVideo;
    if (rewarded) {
      Note("rewarded");
      // Queued ahead of the closed callback, so handlers learn of the reward first. The plain
      // pointer stays valid because the video is a member of the service that owns the queue.
      Post([video] { video->OnAdRewarded.Invoke(AdReward{}); });
    }
    Note("closed rewarded");
    Post([video] { video->OnAdClosed.Invoke(); });
    return;
  }
  // The rewarded flag plays no part for interstitials. The link is cleared even if the advert's
  // last owner has let it go, in which case there is nobody to report to.
  std::shared_ptr<InterstitialAd> ad = m_pShowingInterstitial.lock();
  m_pShowingInterstitial.reset();
  if (!ad) return;
  ad->m_bShowing = false;
  Note("closed interstitial");
  std::weak_ptr<InterstitialAd> weak = ad;
  Post([weak] {
    if (auto a = weak.lock(); a && !a->m_bDestroyed) a->OnAdClosed.Invoke();
  });
}

void Advertising::Reset() {
  m_Queue.clear();
  m_History.clear();
  m_strAppId.clear();
  m_pShowingInterstitial.reset();
  RewardBasedVideoAd& v = m_RewardBasedVideo;
  // Clear drops the handlers but keeps each event's token counter, so a token from before the
  // reset cannot remove a later subscription.
  v.OnAdLoaded.Clear();
  v.OnAdFailedToLoad.Clear();
  v.OnAdOpening.Clear();
  v.OnAdStarted.Clear();
  v.OnAdRewarded.Clear();
  v.OnAdClosed.Clear();
  v.OnAdLeavingApplication.Clear();
  v.m_bLoaded = v.m_bShowing = false;
  // Assigned directly, as SetProvider would add a line to the history just cleared.
  m_pProvider = std::make_unique<NoAdProvider>();
  m_pProvider->Attach(this);
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unitId) {
  std::string message;
  const AdLoadResult result = m_Service.Provider().Load(AdFormat::RewardedVideo, unitId, message);
  RewardBasedVideoAd* self = this;
  switch (result) {
    case AdLoadResult::Loaded:
      m_Service.Note("load rewarded: loaded");
      m_Service.Post([self] {
        // Set only on delivery, so IsLoaded stays false until the next pump. It comes before the
        // callback so that a handler can call Show straight away.
        self->m_bLoaded = true;
        self->OnAdLoaded.Invoke();
      });
      break;
    case AdLoadResult::Failed:
      m_Service.Note("load rewarded: failed");
      m_Service.Post([self, message] { self->OnAdFailedToLoad.Invoke(message); });
      break;
    case AdLoadResult::Pending:
      m_Service.Note("load rewarded: no answer");
      break;
  }
}

void RewardBasedVideoAd::Show() {
  if (!m_bLoaded || m_bShowing) {
    m_Service.Note("show rewarded: not loaded");
    return;
  }
  const AdShowResult result = m_Service.Provider().Show(AdFormat::RewardedVideo);
  // The loaded flag is still set here, so a failed show can be tried again without a new load.
  if (result == AdShowResult::Failed) {
    m_Service.Note("show rewarded: failed");
    return;
  }
  m_bLoaded = false;
  m_Service.Note("show rewarded");
  // Must be set before Finish, which ignores a video that is not showing. Opening and started are
  // also posted before it, so a Rewarded answer delivers opening, started, rewarded and closed in
  // that order.
  m_bShowing = true;
  RewardBasedVideoAd* self = this;
  m_Service.Post([self] {
    self->OnAdOpening.Invoke();
    self->OnAdStarted.Invoke();
  });
  if (result == AdShowResult::Rewarded) m_Service.Finish(AdFormat::RewardedVideo, true);
  if (result == AdShowResult::Closed) m_Service.Finish(AdFormat::RewardedVideo, false);
}

InterstitialAd::InterstitialAd(Advertising& service, std::string unitId)
    : m_Service(service), m_strUnitId(std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (m_bDestroyed) return;
  std::string message;
  const AdLoadResult result = m_Service.Provider().Load(AdFormat::Interstitial, m_strUnitId, message);
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  switch (result) {
    case AdLoadResult::Loaded:
      m_Service.Note("load interstitial: loaded");
      m_Service.Post([weak] {
        if (auto a = weak.lock(); a && !a->m_bDestroyed) {
          a->m_bLoaded = true;
          a->OnAdLoaded.Invoke();
        }
      });
      break;
    case AdLoadResult::Failed:
      m_Service.Note("load interstitial: failed");
      m_Service.Post([weak, message] {
        if (auto a = weak.lock(); a && !a->m_bDestroyed) a->OnAdFailedToLoad.Invoke(message);
      });
      break;
    case AdLoadResult::Pending:
      m_Service.Note("load interstitial: no answer");
      break;
  }
}

void InterstitialAd::Show() {
  if (!IsLoaded() || m_bShowing) {
    m_Service.Note("show interstitial: not loaded");
    return;
  }
  const AdShowResult result = m_Service.Provider().Show(AdFormat::Interstitial);
  if (result == AdShowResult::Failed) {
    m_Service.Note("show interstitial: failed");
    return;
  }
  m_bLoaded = false;
  m_Service.Note("show interstitial");
  m_bShowing = true;
  // Finish finds the advert through this link, so it has to be in place before the call below.
  m_Service.m_pShowingInterstitial = weak_from_this();
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  m_Service.Post([weak] {
    if (auto a = weak.lock(); a && !a->m_bDestroyed) a->OnAdOpening.Invoke();
  });
  if (result != AdShowResult::Presenting) m_Service.Finish(AdFormat::Interstitial, false);
}

// Final, since nothing sets the flag back. Callbacks already queued test it when they run and stay
// silent; an advert on screen is not closed by this, but its closed callback is no longer
// delivered.
void InterstitialAd::Destroy() {
  m_bDestroyed = true;
  m_bLoaded = false;
}

Advertising& AdvertsOf(const World& world) { return world.services().Get<Advertising>(); }

}  // namespace gw
