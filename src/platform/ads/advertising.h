#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_provider.h"

namespace gw {

class World;

// An ad request is built empty: the game sets no targeting options.
struct AdRequest {};

struct AdReward {
  std::string m_strType = "reward";
  double m_dAmount = 1.0;
};

// The service's single rewarded-video object.
class RewardBasedVideoAd {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<const AdReward&> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return m_bLoaded; }
  void Show();

 private:
  friend class Advertising;
  explicit RewardBasedVideoAd(Advertising& service) : m_Service(service) {}
  Advertising& m_Service;
  bool m_bLoaded = false;
  bool m_bShowing = false;
};

// One interstitial; a new one is made for every load.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

  InterstitialAd(Advertising& service, std::string unitId);
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return m_bLoaded && !m_bDestroyed; }
  void Show();
  // After Destroy nothing more is reported and it never shows.
  void Destroy();
  bool IsDestroyed() const { return m_bDestroyed; }
  const std::string& UnitId() const { return m_strUnitId; }

 private:
  friend class Advertising;
  Advertising& m_Service;
  std::string m_strUnitId;
  bool m_bLoaded = false;
  bool m_bShowing = false;
  bool m_bDestroyed = false;
};

// The advertising service. Loads and shows go to the provider; everything the
// provider answers is queued and delivered by Pump(), which the frame loop runs
// between frames, so a callback never runs inside the call that caused it.
// The program's session owns one and lends it to its worlds (World::services()).
class Advertising {
 public:
  Advertising();
  Advertising(const Advertising&) = delete;
  Advertising& operator=(const Advertising&) = delete;

  void SetProvider(std::unique_ptr<AdProvider> provider);
  AdProvider& Provider() { return *m_pProvider; }

  void Initialize(const std::string& appId);
  const std::string& AppId() const { return m_strAppId; }

  RewardBasedVideoAd& GetRewardBasedVideo() { return m_RewardBasedVideo; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);

  // Between frames: lets the provider run, then delivers what is queued.
  void Pump(float unscaledDt);
  std::size_t PendingCallbacks() const { return m_Queue.size(); }

  // A provider that presents an advert itself reports its end here.
  void Finish(AdFormat format, bool rewarded);
  // The format being shown now, if any (for the house panel and the driver).
  bool IsShowing() const;

  // A readable trace of what was asked and answered ("load rewarded", "rewarded", …).
  const std::vector<std::string>& History() const { return m_History; }

  // Drops subscriptions, queued callbacks and loaded adverts; provider becomes `none`.
  void Reset();

  // Used by the advert objects.
  void Post(std::function<void()> callback);
  void Note(std::string line);

 private:
  friend class RewardBasedVideoAd;
  friend class InterstitialAd;

  std::unique_ptr<AdProvider> m_pProvider;
  std::string m_strAppId;
  RewardBasedVideoAd m_RewardBasedVideo;
  std::weak_ptr<InterstitialAd> m_pShowingInterstitial;
  std::deque<std::function<void()>> m_Queue;
  std::vector<std::string> m_History;
};

// The adverts the program lent to this world (its session's); a world made without them is
// a fault of the program (std::logic_error).
Advertising& AdvertsOf(const World& world);

}  // namespace gw
