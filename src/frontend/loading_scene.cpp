#include "frontend/loading_scene.h"

#include <algorithm>

#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/random/random.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/ui_system.h"

namespace gw {

void LoadingScene::Awake() { m_Root = reflect::ScopedRoot("LoadingScene", this); }

std::string LoadingScene::GameSceneName(int nGameMode, int nDay) {
  if (nGameMode != GameMode::STORY) return "Infinity";
  return (nDay >= 0 && nDay < 10 ? "Day0" : "Day") + std::to_string(nDay);
}

void LoadingScene::Start() {
  World& w = world();
  if (ui::FindWidget(w, "spr_LoadingProgress") == nullptr) w.Instantiate("UI/Frontend/Loading");
  m_sprProgress = ui::Find<Sprite>(w, "spr_LoadingProgress");
  m_lbTip = ui::Find<Label>(w, "lb_LoadingTip");
  m_nTipID = FIRST_TIP + Random::Int(0, TIP_COUNT - 1);
  if (m_lbTip != nullptr) m_lbTip->SetText(DataOf(world()).GetText(m_nTipID));
  f_fLoading = 0.0f;
  if (m_sprProgress != nullptr) m_sprProgress->SetFillAmount(0.0f);
}

void LoadingScene::Update() {
  if (!m_strNextScene.empty()) return;
  f_fLoading = std::min(1.0f, f_fLoading + world().time().deltaTime() / LOADING_SECONDS);
  if (m_sprProgress != nullptr) m_sprProgress->SetFillAmount(f_fLoading);
  if (f_fLoading < 1.0f) return;
  const DataManager& dm = DataOf(world());
  m_strNextScene = GameSceneName(dm.m_nGameMode, dm.m_nDay);
  if (!SceneRegistry::Instance().Contains(m_strNextScene)) {
    // A day with no map would leave the player on this screen for good; go back to the
    // lobby instead, where the stamina already paid is shown and the save is intact.
    LogError("loading: there is no scene '{}' for mode {} day {}; back to the lobby", m_strNextScene,
             dm.m_nGameMode, dm.m_nDay);
    m_strNextScene = "Lobby";
  }
  world().LoadScene(m_strNextScene);
}

}  // namespace gw
