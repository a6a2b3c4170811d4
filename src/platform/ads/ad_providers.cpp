/*
 * Answers load and show requests without an advert network. The house provider presents a timed
 * panel: Show starts it, and Update or Close ends it and reports through Advertising::Finish. The
 * scripted provider answers at once from its current mode and leaves the call to Finish to the
 * advert object.
 */
#include "platform/ads/ad_providers.h"

#include "platform/ads/advertising.h"

namespace gw {

HouseAdProvider::HouseAdProvider(float rewardedSeconds, float interstitialSeconds)
    : m_fRewardedSeconds(rewardedSeconds), m_fInterstitialSeconds(interstitialSeconds) {}

AdLoadResult HouseAdProvider::Load(AdFormat, const std::string&, std::string&) {
  // The house advert is part of the game, so it is always there.
  return AdLoadResult::Loaded;
}

AdShowResult HouseAdProvider::Show(AdFormat format) {
  // One panel at a time: a second show is refused and the running countdown is left alone.
  if (m_oShowing) return AdShowResult::Failed;
  m_oShowing = format;
  m_fSecondsLeft = format == AdFormat::RewardedVideo ? m_fRewardedSeconds : m_fInterstitialSeconds;
  return AdShowResult::Presenting;
}

void HouseAdProvider::Update(float unscaledDt) {
  if (!m_oShowing) return;
  // A negative frame time counts as zero, so the countdown never grows. From 5 seconds in steps of
  // 0.5, the tenth update reaches 0 and ends the panel.
  m_fSecondsLeft -= unscaledDt > 0.0f ? unscaledDt : 0.0f;
  if (m_fSecondsLeft > 0.0f) return;
  const AdFormat format = *m_oShowing;
  // Cleared before reporting, so a later Update or Close finds nothing showing and the end is
  // reported once.
  m_oShowing.reset();
  m_fSecondsLeft = 0.0f;
  if (m_pService) m_pService->Finish(format, format == AdFormat::RewardedVideo);
}

void HouseAdProvider::Close() {
  if (!m_oShowing) return;
  const AdFormat format = *m_oShowing;
  m_oShowing.reset();
  m_fSecondsLeft = 0.0f;
  if (m_pService) m_pService->Finish(format, false);
}

std::optional<ScriptedAdMode> ScriptedAdModeFromName(std::string_view name) {
  if (name == "fill") return ScriptedAdMode::Fill;
  if (name == "none") return ScriptedAdMode::None;
  if (name == "fail") return ScriptedAdMode::Fail;
  if (name == "close") return ScriptedAdMode::Close;
  return std::nullopt;
}

const char* ScriptedAdModeName(ScriptedAdMode mode) {
  switch (mode) {
    case ScriptedAdMode::Fill: return "fill";
    case ScriptedAdMode::None: return "none";
    case ScriptedAdMode::Fail: return "fail";
    case ScriptedAdMode::Close: return "close";
  }
  return "none";
}

AdLoadResult ScriptedAdProvider::Load(AdFormat, const std::string&, std::string& message) {
  ++m_nLoads;
  switch (m_eMode) {
    case ScriptedAdMode::Fill:
    case ScriptedAdMode::Close:
      return AdLoadResult::Loaded;
    case ScriptedAdMode::Fail:
      message = "No fill";
      return AdLoadResult::Failed;
    case ScriptedAdMode::None:
      break;
  }
  return AdLoadResult::Pending;
}

AdShowResult ScriptedAdProvider::Show(AdFormat) {
  ++m_nShows;
  // The mode at the time of the show decides how it ends, so a test can load in
  // fill mode and then choose to close the video early.
  switch (m_eMode) {
    case ScriptedAdMode::Fill: return AdShowResult::Rewarded;
    case ScriptedAdMode::Close: return AdShowResult::Closed;
    case ScriptedAdMode::Fail:
    case ScriptedAdMode::None: break;
  }
  // Still counted as a show, but the advert object stays loaded after this answer and can be shown
  // again once the mode changes.
  return AdShowResult::Failed;
}

// "none" is tested before the scripted names, so it gives NoAdProvider and not a scripted provider
// in None mode. An unknown name gives null, which Advertising::SetProvider replaces with
// NoAdProvider.
std::unique_ptr<AdProvider> MakeAdProvider(std::string_view name) {
  if (name == "none") return std::make_unique<NoAdProvider>();
  if (name == "house") return std::make_unique<HouseAdProvider>();
  if (auto mode = ScriptedAdModeFromName(name)) return std::make_unique<ScriptedAdProvider>(*mode);
  return nullptr;
}

}  // namespace gw
