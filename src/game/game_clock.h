#pragma once

// The game clock and its displays: the story day and night counting down, the infinity
// count-up, the day-over phase, and the clock, day and play-timer digits.

#include "game/game_part.h"
#include "platform/ui/widgets.h"

namespace gw {

class GameClock : public GamePart {
 public:
  using GamePart::GamePart;

  void Bind();
  void InitStageTimer();
  void UpdateStageTimer();
  void UpdateStoryModeTimer();
  void UpdateInfinityModeTimer();
  void UpdateTimerUI();

  // The clock digits: hours and minutes of a time of day given in minutes.
  static int ClockHours(float fMinutes);
  static int ClockMinutes(float fMinutes);

  float m_fPlayTimer = 0.0f;
  float m_fTimerPlayTimer = 0.0f;
  float m_fTimerPlayCount = 0.0f;
  float m_fTimerRate = 1.0f;
  float m_fTimeSecPoint = 0.0f;
  bool m_bDayOver = false;
  bool m_bDayOverBG = false;
  Sprite* m_sprNight = nullptr;
  Sprite* m_sprDayOverBG = nullptr;
  Sprite* m_sprDay10 = nullptr;
  Sprite* m_sprDay01 = nullptr;
  Sprite* m_sprHour10 = nullptr;
  Sprite* m_sprHour01 = nullptr;
  Sprite* m_sprMin10 = nullptr;
  Sprite* m_sprMin01 = nullptr;
  Sprite* m_sprSecPoint = nullptr;
  Label* m_lbPlayTimerMin = nullptr;
  Label* m_lbPlayTimerSec = nullptr;
  Label* m_lbPlayTimerPoint = nullptr;
};

}  // namespace gw
