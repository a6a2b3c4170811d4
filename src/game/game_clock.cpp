// The game clock: the story day and night, the infinity count-up, the day-over phase and
// the clock, day and play-timer displays.

#include <cmath>
#include <cstdio>
#include <string>

#include "actors/player_control.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "game/game_clock.h"
#include "game/game_control.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

// Story day: 480 s of play from 10:00, the clock at one in-game minute per second.
constexpr float kDayPlayTimer = 480.0f;
// Both clock starts are minutes since midnight: 600 is 10:00 and 120 is 02:00.
constexpr float kDayClockStart = 600.0f;
// Counted in units, not seconds: 960 units falling at kDayRate, 2 per second, last 480 s, the same
// as kDayPlayTimer. The three values must change together, or the day ends while the play timer
// shows another time.
constexpr float kDayLength = 960.0f;
constexpr float kDayRate = 2.0f;
// Story night: 300 s from 02:00 to 06:00.
constexpr float kNightPlayTimer = 300.0f;
constexpr float kNightClockStart = 120.0f;
constexpr float kNightLength = 300.0f;
// After the day: the overlay darkens over 16 s.
constexpr float kDarkeningSeconds = 16.0f;
// Monsters added at once when the day runs out; the second burst follows when the screen is fully
// dark.
constexpr int kFirstBurst = 3;
constexpr int kSecondBurst = 12;

// A negative digit shows as 0 and a larger value shows its last digit only, so day 123 passes 12
// for the tens and shows 2.
void SetDigit(Sprite* sprite, int digit) {
  if (sprite == nullptr) return;
  if (digit < 0) digit = 0;
  sprite->SetSpriteName("InGame_Timer_" + std::to_string(digit % 10));
}

}  // namespace

// The hours do not wrap at 24: 1500 minutes would give 25.
int GameClock::ClockHours(float fMinutes) { return static_cast<int>(fMinutes / 60.0f); }

int GameClock::ClockMinutes(float fMinutes) { return static_cast<int>(std::fmod(fMinutes, 60.0f)); }

// Has to run before InitStageTimer, which already shows or hides two of these sprites.
void GameClock::Bind() {
  World& world = m_Game.world();
  static constexpr ui::WidgetField<GameClock, Sprite> kSprites[] = {
      {"spr_Night", &GameClock::m_sprNight},   {"spr_DayOverBG", &GameClock::m_sprDayOverBG},
      {"spr_Day10", &GameClock::m_sprDay10},   {"spr_Day01", &GameClock::m_sprDay01},
      {"spr_Hour10", &GameClock::m_sprHour10}, {"spr_Hour01", &GameClock::m_sprHour01},
      {"spr_Min10", &GameClock::m_sprMin10},   {"spr_Min01", &GameClock::m_sprMin01},
      {"spr_SecPoint", &GameClock::m_sprSecPoint}};
  static constexpr ui::WidgetField<GameClock, Label> kLabels[] = {
      {"lb_PlayTimerMin", &GameClock::m_lbPlayTimerMin},
      {"lb_PlayTimerSec", &GameClock::m_lbPlayTimerSec},
      {"lb_PlayTimerPoint", &GameClock::m_lbPlayTimerPoint}};
  ui::BindWidgets(world, *this, kSprites);
  ui::BindWidgets(world, *this, kLabels);
}

// Reads the game mode and the night flag once, so both must be settled before the call. The
// day-over flags are not reset here.
void GameClock::InitStageTimer() {
  m_fTimeSecPoint = 0.0f;
  DataManager& dm = DataOf(world());
  if (dm.m_nGameMode == GameMode::STORY) {
    if (!dm.m_bNight) {
      m_fPlayTimer = kDayPlayTimer;
      m_fTimerPlayTimer = kDayClockStart;
      m_fTimerPlayCount = kDayLength;
      m_fTimerRate = kDayRate;
      if (m_sprNight != nullptr) m_sprNight->Show(false);
      if (m_sprDayOverBG != nullptr) m_sprDayOverBG->Show(false);
    } else {
      m_fPlayTimer = kNightPlayTimer;
      m_fTimerPlayTimer = kNightClockStart;
      m_fTimerPlayCount = kNightLength;
      // At rate 1 the night's 300 units last 300 s. The clock gains 0.8 minutes a second, so 120 +
      // 240 = 360, which is 06:00.
      m_fTimerRate = 1.0f;
      // The night keeps the overlay at the alpha the scene gives it.
      if (m_sprNight != nullptr) m_sprNight->Show(true);
      if (m_sprDayOverBG != nullptr) m_sprDayOverBG->Show(true);
    }
  } else if (dm.m_nGameMode == GameMode::UNLIMIT) {
    // The clock time and the rate keep their values in this mode.
    m_fPlayTimer = 0.0f;
    m_fTimerPlayCount = 0.0f;
  }
}

void GameClock::UpdateStageTimer() {
  // Once the result is reached the timers and all their displays stand still.
  if (m_Game.m_Results.m_bResult) return;
  UpdateStoryModeTimer();
  UpdateInfinityModeTimer();
  UpdateTimerUI();
}

void GameClock::UpdateStoryModeTimer() {
  DataManager& dm = DataOf(world());
  if (dm.m_nGameMode != GameMode::STORY) return;
  const float dt = m_Game.world().time().deltaTime();
  const bool night = dm.m_bNight;

  // The countdown may go below zero by day; the negative part measures the day-over phase.
  m_fTimerPlayCount -= dt * m_fTimerRate;
  m_fPlayTimer -= dt;
  if (m_fPlayTimer < 0.0f) m_fPlayTimer = 0.0f;
  // By day the rate of 2 times 0.5 gives one minute per second, so 480 s lead from 10:00 to 18:00.
  m_fTimerPlayTimer += dt * m_fTimerRate * (night ? 0.8f : 0.5f);

  if (m_fTimerPlayCount <= 0.0f) {
    if (night) {
      // Dawn: the night is survived.
      m_Game.SetResult(true);
      m_fTimerPlayCount = 0.0f;
    } else if (!m_bDayOverBG) {
      SoundManager* sound = SoundManager::Of(world());
      // True only in the first frame past the end, so the first burst, the sound and the overlay
      // set-up happen once.
      if (!m_bDayOver) {
        // One unit is now one second, as the 16 s fade needs. The clock slows with it, to half a
        // minute per second.
        m_fTimerRate = 1.0f;
        if (m_sprDayOverBG != nullptr) {
          m_sprDayOverBG->Show(true);
          m_sprDayOverBG->SetColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
          m_sprDayOverBG->SetAlpha(0.0f);
        }
        for (int i = 0; i < kFirstBurst; ++i) m_Game.m_Spawner.SpawnMonster();
        if (sound != nullptr) sound->PlayDayOverSound();
      }
      m_bDayOver = true;
      // The count is negative here, so the alpha rises from 0 to 1: at -4 it is 0.25, at -16 it is
      // 1.
      if (m_sprDayOverBG != nullptr) m_sprDayOverBG->SetAlpha(m_fTimerPlayCount * (-1.0f / kDarkeningSeconds));
      if (m_fTimerPlayCount < -kDarkeningSeconds) {
        if (sound != nullptr) sound->PlayDayOverBG();
        // Closes the whole day-over branch, so the second burst cannot repeat when the count falls
        // below zero again.
        m_bDayOverBG = true;
        if (m_sprDayOverBG != nullptr) m_sprDayOverBG->SetAlpha(1.0f);
        for (int i = 0; i < kSecondBurst; ++i) m_Game.m_Spawner.SpawnMonster();
        m_fTimerPlayCount = 0.0f;
      }
    }
  }

  // The exit ends a day at any time, also after the day is over; it means nothing at night.
  if (!night) {
    if (PlayerControl* player = m_Game.Player(); player != nullptr && player->IsCollExit()) m_Game.SetResult(true);
  }
}

void GameClock::UpdateInfinityModeTimer() {
  DataManager& dm = DataOf(world());
  if (dm.m_nGameMode != GameMode::UNLIMIT) return;
  const float dt = m_Game.world().time().deltaTime();
  m_fTimerPlayCount += dt * m_fTimerRate;
  m_fPlayTimer += dt;
  // Whole seconds, rounded down, kept in the shared data for use outside the clock.
  dm.m_nPlayTime = static_cast<int32_t>(m_fPlayTimer);
}

void GameClock::UpdateTimerUI() {
  const int day = DataOf(world()).m_nDay;
  SetDigit(m_sprDay10, day / 10);
  SetDigit(m_sprDay01, day % 10);
  const int h = ClockHours(m_fTimerPlayTimer);
  SetDigit(m_sprHour10, h / 10);
  SetDigit(m_sprHour01, h % 10);
  const int m = ClockMinutes(m_fTimerPlayTimer);
  SetDigit(m_sprMin10, m / 10);
  SetDigit(m_sprMin01, m % 10);

  // The colon blinks once a second: shown for the first half, hidden for the second.
  m_fTimeSecPoint += m_Game.world().time().deltaTime();
  if (m_fTimeSecPoint <= 0.5f) {
    if (m_sprSecPoint != nullptr) m_sprSecPoint->Show(true);
    if (m_lbPlayTimerPoint != nullptr) m_lbPlayTimerPoint->Show(true);
  } else if (m_fTimeSecPoint < 1.0f) {
    if (m_sprSecPoint != nullptr) m_sprSecPoint->Show(false);
    if (m_lbPlayTimerPoint != nullptr) m_lbPlayTimerPoint->Show(false);
  } else {
    // This frame only restarts the count; the colon shows again on the next one.
    m_fTimeSecPoint = 0.0f;
  }

  if (m_lbPlayTimerMin != nullptr) m_lbPlayTimerMin->SetText(std::to_string(static_cast<int>(m_fPlayTimer / 60.0f)));
  if (m_lbPlayTimerSec != nullptr) {
    char sec[16];
    // Seconds are padded and minutes are not: 125.7 s shows as 2 and 05.
    std::snprintf(sec, sizeof sec, "%02d", static_cast<int>(std::fmod(m_fPlayTimer, 60.0f)));
    m_lbPlayTimerSec->SetText(sec);
  }
}

}  // namespace gw
