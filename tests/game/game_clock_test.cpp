// The game clock of the three modes, the day-over phase and the displays.

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

using GameClock = GameFixture;

std::string Clock(GameControl& g) {
  return g.m_Clock.m_sprHour10->SpriteName().substr(13) + g.m_Clock.m_sprHour01->SpriteName().substr(13) + ":" +
         g.m_Clock.m_sprMin10->SpriteName().substr(13) + g.m_Clock.m_sprMin01->SpriteName().substr(13);
}

std::string PlayTimer(GameControl& g) {
  return g.m_Clock.m_lbPlayTimerMin->GetText() + ":" + g.m_Clock.m_lbPlayTimerSec->GetText();
}

TEST_F(GameClock, SetUpByMode) {
  struct Case {
    int mode;
    bool night;
    float playTimer, clock, count, rate;
    bool tint;
  };
  const Case cases[] = {
      {GameMode::STORY, false, 480, 600, 960, 2, false},
      {GameMode::STORY, true, 300, 120, 300, 1, true},
      {GameMode::UNLIMIT, false, 0, 0, 0, 1, false},
      {GameMode::RANK, false, 0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    dm().m_nGameMode = c.mode;
    dm().m_bNight = c.night;
    Load();
    // One frame has run; take it back out of the running modes.
    const float dt = (c.mode == GameMode::RANK) ? 0.0f : kDt;
    const float sign = c.mode == GameMode::UNLIMIT ? -1.0f : 1.0f;
    EXPECT_NEAR(gc().m_Clock.m_fPlayTimer + sign * dt, c.playTimer, 1e-3) << c.mode << c.night;
    EXPECT_NEAR(gc().m_Clock.m_fTimerRate, c.rate, 1e-6);
    EXPECT_EQ(gc().m_Clock.m_sprNight->IsVisible(), c.tint);
    EXPECT_EQ(gc().m_Clock.m_sprDayOverBG->IsVisible(), c.tint);
    if (c.mode == GameMode::STORY) {
      EXPECT_NEAR(gc().m_Clock.m_fTimerPlayCount + dt * c.rate, c.count, 1e-3);
    }
  }
}

TEST_F(GameClock, DayReaches1800After480SecondsThenRunsAtHalfSpeed) {
  Load("GameTest", kDayDt);
  EXPECT_EQ(Clock(gc()), "10:00");
  EXPECT_EQ(PlayTimer(gc()), "7:59");
  Seconds(239.75f, kDayDt);
  EXPECT_EQ(Clock(gc()), "14:00");
  Seconds(239.75f, kDayDt);
  EXPECT_EQ(Clock(gc()), "17:59");
  EXPECT_FALSE(gc().m_Clock.m_bDayOver);
  Step(1, kDayDt);  // 480 s
  EXPECT_EQ(Clock(gc()), "18:00");
  EXPECT_EQ(PlayTimer(gc()), "0:00");
  EXPECT_TRUE(gc().m_Clock.m_bDayOver);
  EXPECT_EQ(gc().m_Clock.m_fTimerRate, 1.0f);
  Seconds(60, kDayDt);
  EXPECT_EQ(Clock(gc()), "18:30");
  EXPECT_EQ(PlayTimer(gc()), "0:00");  // never negative
  EXPECT_FALSE(gc().m_Results.m_bResult);        // the day goes on until the exit or death
}

TEST_F(GameClock, DayOverDarkensOverSixteenSecondsWithTwoBursts) {
  // Bodiless zombies never block a placement ray, so every attempt of a burst shows.
  game_test::SetZombieBodies(false);
  Load("GameTest", kDayDt);
  gc().m_Spawner.m_fZombieSpawnCount = -1e6f;  // no idle zombies
  Seconds(479.5f, kDayDt);           // the frame before the day runs out
  const int before = dm().m_nZombieCount;
  Step(2, kDayDt);  // the day runs out; its zombies count themselves a frame later
  EXPECT_TRUE(gc().m_Clock.m_bDayOver);
  EXPECT_TRUE(gc().m_Clock.m_sprDayOverBG->IsVisible());
  EXPECT_EQ(dm().m_nZombieCount - before, 3);
  Seconds(7.75f, kDayDt);  // 8 s after the day ran out
  EXPECT_NEAR(gc().m_Clock.m_sprDayOverBG->Alpha(), 0.5f, 1e-4f);
  Seconds(8.0f, kDayDt);  // 16 s: dark, but not yet past
  EXPECT_FALSE(gc().m_Clock.m_bDayOverBG);
  Step(1, kDayDt);
  EXPECT_TRUE(gc().m_Clock.m_bDayOverBG);
  EXPECT_EQ(gc().m_Clock.m_sprDayOverBG->Alpha(), 1.0f);
  const int beforeSecond = dm().m_nZombieCount;
  Step(1, kDayDt);
  EXPECT_EQ(dm().m_nZombieCount - beforeSecond, 12);
}

TEST_F(GameClock, NightEndsAfter300SecondsAt0600) {
  dm().m_bNight = true;
  Load("GameTest", kNightDt);
  EXPECT_EQ(Clock(gc()), "02:00");
  Step(958, kNightDt);  // 299.6875 s
  EXPECT_FALSE(gc().m_Results.m_bResult);
  EXPECT_EQ(Clock(gc()), "05:59");
  Step(1, kNightDt);  // 300 s
  EXPECT_TRUE(gc().m_Results.m_bResult);
  EXPECT_EQ(Clock(gc()), "06:00");
  EXPECT_EQ(PlayTimer(gc()), "0:00");
  const float count = gc().m_Clock.m_fTimerPlayCount;
  Seconds(5, kNightDt);
  EXPECT_EQ(gc().m_Clock.m_fTimerPlayCount, count);  // the clock stops with the result
}

TEST_F(GameClock, ExitEndsADayAtOnceButNotANight) {
  for (bool night : {false, true}) {
    dm().m_bNight = night;
    Load();
    player().m_bOnClearTag = true;
    Step(1);
    EXPECT_EQ(gc().m_Results.m_bResult, !night) << "night " << night;
  }
}

TEST_F(GameClock, InfinityCountsUpWithTheClockAtZero) {
  dm().m_nGameMode = GameMode::UNLIMIT;
  Load();
  Seconds(75);
  EXPECT_EQ(Clock(gc()), "00:00");
  EXPECT_EQ(gc().m_Clock.m_sprDay10->SpriteName(), "InGame_Timer_0");
  EXPECT_EQ(gc().m_Clock.m_sprDay01->SpriteName(), "InGame_Timer_1");
  EXPECT_EQ(PlayTimer(gc()), "1:15");
  EXPECT_EQ(dm().m_nPlayTime, 75);
  EXPECT_NEAR(gc().m_Clock.m_fTimerPlayCount, 75.0f, 0.05f);
}

TEST_F(GameClock, RankingClockStands) {
  dm().m_nGameMode = GameMode::RANK;
  Load();
  Seconds(10);
  EXPECT_EQ(gc().m_Clock.m_fPlayTimer, 0.0f);
  EXPECT_EQ(gc().m_Clock.m_fTimerPlayCount, 0.0f);
}

TEST_F(GameClock, DayDigitsShowTheStoryDay) {
  dm().m_nDay = 24;
  Load();
  EXPECT_EQ(gc().m_Clock.m_sprDay10->SpriteName(), "InGame_Timer_2");
  EXPECT_EQ(gc().m_Clock.m_sprDay01->SpriteName(), "InGame_Timer_4");
}

TEST_F(GameClock, ColonBlinksOnceASecond) {
  Load();
  struct Case {
    int frame;  // frames since the set-up frame
    bool shown;
  };
  // The phase grows from the set-up frame on: shown through 0.5 s, hidden until 1 s.
  const Case cases[] = {{10, true}, {28, true}, {32, false}, {58, false}, {61, true}, {88, true}, {93, false}};
  int at = 1;
  for (const Case& c : cases) {
    Step(c.frame + 1 - at);
    at = c.frame + 1;
    EXPECT_EQ(gc().m_Clock.m_sprSecPoint->IsVisible(), c.shown) << "frame " << c.frame;
    EXPECT_EQ(gc().m_Clock.m_lbPlayTimerPoint->IsVisible(), c.shown) << "frame " << c.frame;
  }
}

}  // namespace
}  // namespace gw
