#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/access.h"

namespace gw {

class Label;
class Sprite;

// Between the lobby and a game: a tip and a bar that fills in 1.5 seconds, then the
// game scene of the chosen mode and day.
class LoadingScene : public Behaviour {
 public:
  static constexpr float LOADING_SECONDS = 1.5f;
  static constexpr int FIRST_TIP = 1201;
  static constexpr int TIP_COUNT = 6;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The game scene for a mode and story day: "Infinity" for infinity and ranking,
  // "Day0N" for days 1 to 9, "DayNN" from 10.
  static std::string GameSceneName(int nGameMode, int nDay);

  float f_fLoading = 0.0f;
  int m_nTipID = 0;
  std::string m_strNextScene;

  Sprite* m_sprProgress = nullptr;
  Label* m_lbTip = nullptr;

 private:
  reflect::ScopedRoot m_Root;
};

const reflect::TypeInfo& ReflectType(const LoadingScene*);

}  // namespace gw
