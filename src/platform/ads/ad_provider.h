#pragma once

#include <string>

namespace gw {

class Advertising;

enum class AdFormat { RewardedVideo, Interstitial };

enum class AdLoadResult {
  Loaded,   // ready to show
  Failed,   // the load failed; the provider's message says why
  Pending,  // nothing comes back (no network, no fill)
};

enum class AdShowResult {
  Rewarded,    // watched to the end: reward, then closed
  Closed,      // closed before the end: no reward
  Presenting,  // the provider shows it itself and reports the end through Advertising::Finish
  Failed,      // could not be shown; nothing is reported
};

// Who decides what a load or a show does: a real network, the house panel, a script.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual const char* Name() const = 0;
  virtual AdLoadResult Load(AdFormat format, const std::string& unitId, std::string& message) = 0;
  virtual AdShowResult Show(AdFormat format) = 0;
  // Runs between frames with the unscaled frame time (adverts run while the game is paused).
  virtual void Update(float unscaledDt) {}
  // Closes an advert the provider presents itself (the player pressed close).
  virtual void Close() {}

  void Attach(Advertising* service) { m_pService = service; }

 protected:
  Advertising* m_pService = nullptr;
};

}  // namespace gw
