#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_provider.h"

namespace gw {

// Nothing ever loads: no network, or adverts switched off.
class NoAdProvider : public AdProvider {
 public:
  const char* Name() const override { return "none"; }
  AdLoadResult Load(AdFormat, const std::string&, std::string&) override { return AdLoadResult::Pending; }
  AdShowResult Show(AdFormat) override { return AdShowResult::Failed; }
};

// The house advert: a local full-screen panel with a countdown. A rewarded video
// pays its reward when the countdown ends; closing early closes without it. An
// interstitial closes by itself at the end, or earlier when the player closes it.
class HouseAdProvider : public AdProvider {
 public:
  explicit HouseAdProvider(float rewardedSeconds = 5.0f, float interstitialSeconds = 3.0f);
  const char* Name() const override { return "house"; }
  AdLoadResult Load(AdFormat format, const std::string& unitId, std::string& message) override;
  AdShowResult Show(AdFormat format) override;
  void Update(float unscaledDt) override;
  void Close() override;

  // What the panel shows, for the renderer and the driver.
  bool IsShowing() const { return m_oShowing.has_value(); }
  std::optional<AdFormat> ShowingFormat() const { return m_oShowing; }
  float SecondsLeft() const { return m_fSecondsLeft; }

 private:
  float m_fRewardedSeconds;
  float m_fInterstitialSeconds;
  std::optional<AdFormat> m_oShowing;
  float m_fSecondsLeft = 0.0f;
};

// Scripted behaviour for tests and the driver; the mode can change at any time.
enum class ScriptedAdMode {
  Fill,   // loads; a show is watched to the end (reward, then closed)
  None,   // nothing ever loads
  Fail,   // every load fails with a message
  Close,  // loads; a show is closed before the end (no reward)
};

std::optional<ScriptedAdMode> ScriptedAdModeFromName(std::string_view name);
const char* ScriptedAdModeName(ScriptedAdMode mode);

class ScriptedAdProvider : public AdProvider {
 public:
  explicit ScriptedAdProvider(ScriptedAdMode mode = ScriptedAdMode::Fill) : m_eMode(mode) {}
  const char* Name() const override { return "scripted"; }
  AdLoadResult Load(AdFormat format, const std::string& unitId, std::string& message) override;
  AdShowResult Show(AdFormat format) override;

  void SetMode(ScriptedAdMode mode) { m_eMode = mode; }
  ScriptedAdMode Mode() const { return m_eMode; }
  int Loads() const { return m_nLoads; }
  int Shows() const { return m_nShows; }

 private:
  ScriptedAdMode m_eMode;
  int m_nLoads = 0;
  int m_nShows = 0;
};

// Builds a provider by the name used on command lines: none, house, fill, fail, close.
std::unique_ptr<AdProvider> MakeAdProvider(std::string_view name);

}  // namespace gw
