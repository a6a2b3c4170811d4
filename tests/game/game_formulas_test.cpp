// The game's small formulas, as tables of cases.

#include <gtest/gtest.h>

#include "game/game_control.h"
#include "game/in_game_map.h"

namespace gw {
namespace {

// Tables of inputs and expected results exercise the static helpers of the controller, clock,
// spawner and minimap, with no world or session loaded. Each test walks its own table, so a new
// case needs only a new row. Yaws, intervals and marker positions may differ by 1e-3, while clock
// digits, gates, chances and resource keys must match exactly.
TEST(StickHeading, TurnsTheStickIntoAYaw) {
  struct Case {
    float x, y, yaw;
  };
  const Case cases[] = {
      {0, 1, 270},   // up
      {1, 0, 0},     // right
      {0, -1, 90},   // down
      {-1, 0, 180},  // left
      {1, 1, 315},   // up and right
      {-1, -1, 135},
      {0.5f, -0.5f, 45},
  };
  for (const Case& c : cases) {
    float yaw = GameControl::StickHeading(c.x, c.y);
    // Headings a full turn apart are equal, so a result of -45 for the stick (1, 1) passes as 315.
    // Only one turn is added.
    if (yaw < 0) yaw += 360;
    EXPECT_NEAR(yaw, c.yaw, 1e-3) << "stick (" << c.x << ", " << c.y << ")";
  }
}

TEST(ClockDigits, SplitMinutesOfTheDayIntoHoursAndMinutes) {
  struct Case {
    float minutes;
    int h, m;
  };
  const Case cases[] = {
      {600, 10, 0},    // a day starts at 10:00
      {120, 2, 0},     // a night at 02:00
      {1080, 18, 0},   // the day runs out at 18:00
      {360, 6, 0},     // dawn
      {719.99f, 11, 59},
      {0, 0, 0},       // infinity keeps 00:00
      {1439.5f, 23, 59},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameClock::ClockHours(c.minutes), c.h) << c.minutes;
    EXPECT_EQ(GameClock::ClockMinutes(c.minutes), c.m) << c.minutes;
  }
}

TEST(InfinitySpawner, GateAndIntervalGrowWithTimeUpToTheirLimits) {
  struct Case {
    float t;
    int gate;
    float interval;
  };
  // The gate rises by one per full ten seconds and stops at 90: 75 s gives 20 + 7 = 27. The
  // interval shrinks by 1/150 per second down to 0.5, so 75 s gives 2 - 0.5 = 1.5.
  const Case cases[] = {
      {0, 20, 2.0f},      {9.99f, 20, 1.9334f}, {10, 21, 1.9333f}, {75, 27, 1.5f},
      {224, 42, 0.5067f}, {225, 42, 0.5f},      {700, 90, 0.5f},   {5000, 90, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameSpawner::InfinityGate(c.t, 20), c.gate) << "t " << c.t;
    EXPECT_NEAR(GameSpawner::InfinityInterval(c.t), c.interval, 1e-3) << "t " << c.t;
  }
}

TEST(CarAlarm, ChanceWindowsIncludeTheirUpperEndOnly) {
  struct Case {
    float t;
    int chance;
  };
  // Pairs on both sides of an edge pin it down: 0.3 is still outside the first window, 0.31 and
  // 0.5 are inside, and 0.51 is outside again.
  const Case cases[] = {
      {0.1f, 0}, {0.3f, 0},  {0.31f, 10}, {0.5f, 10}, {0.51f, 0}, {0.95f, 9}, {1.0f, 9},  {1.45f, 8},
      {1.95f, 7}, {2.45f, 6}, {2.95f, 5},  {3.0f, 5},  {2.0001f, 0}, {2.7f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GameSpawner::CarAlarmChance(c.t), c.chance) << "t " << c.t;
}

TEST(ZombieResource, ModelColourAndSpecialDraws) {
  struct Case {
    int model, colour, special;
    const char* key;
  };
  // Draws from 95 up override model and colour: model 5 with colour 2 is a tank at 99 but a grey
  // sherif at -1. The draw of 94 is the last ordinary one.
  const Case cases[] = {
      {3, 1, 10, "Monster/SimpleZombies_Punk_Green"},
      {0, 0, 94, "Monster/SimpleZombies_01_Blue"},
      {6, 2, 0, "Monster/SimpleZombies_Police_Grey"},
      {4, 0, 95, "Monster/SimpleZombies_Boomer"},
      {4, 0, 97, "Monster/SimpleZombies_Boomer"},
      {4, 0, 98, "Monster/SimpleZombies_Tank"},
      {5, 2, 99, "Monster/SimpleZombies_Tank"},
      {5, 2, -1, "Monster/SimpleZombies_Sherif_Grey"},  // a boomer's call: never special
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameSpawner::ZombieResource(c.model, c.colour, c.special), c.key)
        << c.model << "/" << c.colour << "/" << c.special;
  }
}

TEST(MiniMap, MarkerFollowsTheGroundPosition) {
  struct Case {
    Vector3 world;
    float x, y;
  };
  // The axes swap at 2.5 marker units per world unit: marker x follows world z and marker y falls
  // as world x grows. From the second row to the first, z gains 21.75, so x gains 54.375 and
  // reaches 165. Height plays no part.
  const Case cases[] = {
      {{-75.29f, 3.0f, 146.75f}, 165.0f, -155.0f},
      {{-133.0f, 0.0f, 125.0f}, 110.625f, -10.725f},
      {{-13.0f, 0.0f, 213.0f}, 330.625f, -310.725f},
  };
  for (const Case& c : cases) {
    const Vector3 m = InGameMap::MarkerPosition(c.world);
    EXPECT_NEAR(m.x, c.x, 1e-3);
    EXPECT_NEAR(m.y, c.y, 1e-3);
    EXPECT_EQ(m.z, 0.0f);
  }
}

}  // namespace
}  // namespace gw
