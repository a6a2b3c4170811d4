// Zombies brought in by the controller: idle spawn, automatic stream and its infinity
// gate, placement rays, special zombies, event settings, the car alarm and a boomer's call.

#include <gtest/gtest.h>

#include <cmath>

#include "actors/zombie_manager.h"
#include "game_fixture.h"

namespace gw {
namespace {

using Spawning = GameFixture;

// Zombies reach the world by several routes, and each test isolates one by its mode, its time of
// day, its walls or a direct call to the spawner. Results are read from the objects tagged Enemy
// and from the spawner's counters. Distances are measured on the ground because spawn rules here
// concern x and z only. Draws come from the seed set by the fixture, so adding or reordering draws
// can change which zombies appear. In daytime story games the automatic stream is off, which
// leaves the idle spawn alone.
float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Runs frames until a new zombie exists; returns the seconds it took (or -1).
float UntilNextZombie(GameFixture& f, float limit, GameObjectRef* made = nullptr) {
  const auto before = f.world().FindGameObjectsWithTag("Enemy");
  for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
    f.Step(1);
    auto now = f.world().FindGameObjectsWithTag("Enemy");
    // Only a growing count is noticed, so a zombie removed during the wait would hide a new one.
    // The last entry is taken as the newest.
    if (now.size() > before.size()) {
      if (made != nullptr) *made = now.back();
      return static_cast<float>(i) / 60.0f;
    }
  }
  return -1.0f;
}

TEST_F(Spawning, StandingStillBringsAZombieEveryFiveToNineSeconds) {
  Load();
  const Vector3 at = PlayerPosition();
  for (int n = 0; n < 4; ++n) {
    GameObjectRef zombie;
    const float waited = UntilNextZombie(*this, 10.0f, &zombie);
    // The limits are five and nine seconds with 0.05 s of slack, or three frames, for rounding.
    EXPECT_GE(waited, 4.95f) << "zombie " << n;
    EXPECT_LE(waited, 9.05f) << "zombie " << n;
    ASSERT_TRUE(zombie);
    EXPECT_NEAR(FlatDistance(zombie->transform().position(), at), 24.0f, 1e-3);
    EXPECT_EQ(gc().m_Spawner.m_fZombieSpawnCount, 0.0f);
    // Only standing counts: walk the new zombie off so it cannot block the next ray.
    world().Destroy(zombie);
  }
}

TEST_F(Spawning, BlockedDirectionsAreRetriedUntilAFreeOneIsDrawn) {
  Load();
  const Vector3 p = game_test::kStartMark;  // facing +z
  // Each wall is 1 thick and centred 6 away, so its inner face stands 5.5 from the character and
  // cuts a ray towards a spawn point 24 away.
  game_test::AddWall(world(), p + Vector3(0, 1, 6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(0, 1, -6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(-6, 1, 0), Vector3(1, 4, 40));
  for (int n = 0; n < 3; ++n) {
    GameObjectRef zombie;
    ASSERT_GT(UntilNextZombie(*this, 12.0f, &zombie), 0.0f);
    EXPECT_NEAR(zombie->transform().position().x, p.x + 24.0f, 1e-3);  // only the right is open
    EXPECT_NEAR(zombie->transform().position().z, p.z, 1e-3);
    world().Destroy(zombie);
  }
}

TEST_F(Spawning, EnclosedCharacterGetsNoIdleZombieAndKeepsTrying) {
  Load();
  const Vector3 p = game_test::kStartMark;
  game_test::AddWall(world(), p + Vector3(0, 1, 6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(0, 1, -6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(-6, 1, 0), Vector3(1, 4, 40));
  game_test::AddWall(world(), p + Vector3(6, 1, 0), Vector3(1, 4, 40));
  // Twelve seconds exceed the longest idle wait of nine, so a counter above 11 shows that failed
  // attempts neither spawn nor reset it.
  Seconds(12);
  EXPECT_EQ(game_test::ZombieCount(world()), 0);
  EXPECT_GT(gc().m_Spawner.m_fZombieSpawnCount, 11.0f);
}

TEST_F(Spawning, InfinityGateHoldsTheStreamThenReleasesAtOnce) {
  dm().m_nGameMode = GameMode::UNLIMIT;
  Load();
  Seconds(4);
  EXPECT_EQ(game_test::ZombieCount(world()), 0);
  EXPECT_GT(gc().m_Spawner.m_fAutoMonsterSpawnCount, 2.0f);  // the interval kept growing
  // The interval has already run out, so reaching the gate of 20 frees a zombie on the very next
  // frame instead of after another wait.
  dm().m_nZombieCount = 20;                        // the gate at the start
  Step(1);
  EXPECT_EQ(game_test::ZombieCount(world()), 1);
  EXPECT_EQ(gc().m_Spawner.m_fAutoMonsterSpawnCount, 0.0f);
}

TEST_F(Spawning, StoryStreamByDayNightAndDayOver) {
  struct Case {
    bool night;
    bool dayOver;
    bool stream;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    dm().m_bNight = c.night;
    Load();
    // The flag belongs to the clock of the loaded game, so it is set after the load.
    gc().m_Clock.m_bDayOver = c.dayOver;
    // 1.6 s is enough for the stream but far below the idle spawn's five seconds, so a zombie seen
    // here came from the stream.
    Seconds(1.6f);
    EXPECT_EQ(game_test::ZombieCount(world()) > 0, c.stream) << c.night << c.dayOver;
    if (!c.stream) {
      EXPECT_EQ(gc().m_Spawner.m_fAutoMonsterSpawnCount, 0.0f);
    }
  }
}

TEST_F(Spawning, EventSettingsOfSpawnedZombies) {
  struct Case {
    int mode;
    bool night, dayOver, alarm;
  };
  // Night and day-over settings are passed on only in the story, while the alarm applies in any
  // mode. The RANK row with night set checks that the night flag stays off there.
  const Case cases[] = {
      {GameMode::STORY, false, false, false}, {GameMode::STORY, true, false, false},
      {GameMode::STORY, false, true, false},  {GameMode::STORY, true, false, true},
      {GameMode::UNLIMIT, false, false, true}, {GameMode::RANK, true, false, false},
  };
  for (const Case& c : cases) {
    dm().m_nGameMode = c.mode;
    dm().m_bNight = c.night;
    Load();
    gc().m_Clock.m_bDayOver = c.dayOver;
    // Two minutes of infinity time are set directly, so that the strength given outside the story
    // can be seen without playing that long.
    gc().m_Spawner.m_fAutoSpawnUnlimitCount = 120.0f;
    dm().m_bVehicleAlarmEvent = c.alarm;
    // No frame runs between the spawn and the checks, so the values are exactly those the spawner
    // handed over.
    ASSERT_TRUE(gc().m_Spawner.SpawnMonster());
    auto zombies = world().FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(zombies.size(), 1u);
    const ZombieManager* z = zombies[0]->GetComponent<ZombieManager>();
    const bool story = c.mode == GameMode::STORY;
    EXPECT_EQ(z->m_bNightEvent, story && c.night);
    EXPECT_EQ(z->m_bDayOverEvent, story && c.dayOver);
    EXPECT_EQ(z->m_bAlarmEvent, c.alarm);
    EXPECT_EQ(z->GetMaxHP() > 0.0f, !story) << "infinity strength only outside the story";
  }
}

TEST_F(Spawning, IdleZombiesGetNoEventSettings) {
  dm().m_nGameMode = GameMode::UNLIMIT;
  dm().m_bVehicleAlarmEvent = false;
  Load();
  GameObjectRef zombie;
  ASSERT_GT(UntilNextZombie(*this, 6.0f, &zombie), 0.0f);
  const ZombieManager* z = zombie->GetComponent<ZombieManager>();
  // The gate of 20 still holds the stream, so this zombie is an idle one, and its zero maximum
  // shows that no infinity strength was applied.
  EXPECT_EQ(z->GetMaxHP(), 0.0f);
  EXPECT_FALSE(z->m_bAlarmEvent);
}

TEST_F(Spawning, BoomerCallBringsOrdinaryZombiesWithinItsRange) {
  Load();
  const Vector3 p = PlayerPosition();
  const int made = gc().SpawnNormalZombies(10, 10.0f);
  auto zombies = world().FindGameObjectsWithTag("Enemy");
  // Blocked places may make the call deliver fewer than asked, so the returned number is compared
  // with the world, not with 10.
  EXPECT_EQ(static_cast<int>(zombies.size()), made);
  EXPECT_GT(made, 0);
  for (const auto& z : zombies) {
    EXPECT_NE(z->name(), "SimpleZombies_Tank");
    EXPECT_NE(z->name(), "SimpleZombies_Boomer");
    const float d = FlatDistance(z->transform().position(), p);
    // The call places zombies between half its range and the full range: 5 to 10 for a range of
    // 10.
    EXPECT_GE(d, 5.0f - 1e-3f);
    EXPECT_LE(d, 10.0f + 1e-3f);
  }
}

TEST_F(Spawning, BoomerCallBetweenWallsMakesFewer) {
  Load();
  const Vector3 p = game_test::kStartMark;
  game_test::AddWall(world(), p + Vector3(0, 1, 6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(0, 1, -6), Vector3(40, 4, 1));
  game_test::AddWall(world(), p + Vector3(-6, 1, 0), Vector3(1, 4, 40));
  game_test::AddWall(world(), p + Vector3(6, 1, 0), Vector3(1, 4, 40));
  // A range of 5.4 ends just short of the walls' inner faces at 5.5, while a range of 10 reaches
  // past them and loses some zombies.
  EXPECT_EQ(gc().SpawnNormalZombies(1, 5.4f), 1);  // inside the walls the ray is free
  EXPECT_LT(gc().SpawnNormalZombies(10, 10.0f), 10);
}

TEST_F(Spawning, SpecialZombiesComeOnlyFromTheSpecialDraw) {
  // Many attempts in the open: tanks and boomers appear, and only from SpawnMonster.
  Load();
  int tanks = 0;
  int boomers = 0;
  // At 5 in 100, 300 attempts should give about 15 special zombies; the limit of 40 leaves ample
  // room for chance.
  for (int i = 0; i < 300; ++i) {
    gc().m_Spawner.SpawnMonster();
    for (const auto& z : world().FindGameObjectsWithTag("Enemy")) {
      tanks += z->name() == "SimpleZombies_Tank";
      boomers += z->name() == "SimpleZombies_Boomer";
      // Clearing the zombies after each attempt keeps one from being counted again in the next
      // round.
      world().Destroy(z);
    }
    Step(1);
  }
  EXPECT_GT(tanks, 0);
  EXPECT_GT(boomers, 0);
  EXPECT_LT(tanks + boomers, 40);  // 5 in 100
}

TEST_F(Spawning, CarAlarmBringsPulsesForThreeSeconds) {
  dm().m_bNight = true;
  Load();
  // At -100 neither counter can come due within the few seconds of this test, so every zombie
  // counted belongs to the alarm.
  gc().m_Spawner.m_fAutoMonsterSpawnCount = -100.0f;  // keep the night stream
  gc().m_Spawner.m_fZombieSpawnCount = -100.0f;       // and the idle spawn out of the count
  dm().m_bVehicleAlarmEvent = true;
  // 17 frames are 0.283 s, short of the window that opens after 0.3 s; 13 more reach 0.5 s, its
  // upper end.
  Step(17);  // up to 0.3 s: before the first window
  EXPECT_EQ(game_test::ZombieCount(world()), 0);
  Step(13);  // through the first window
  const int first = game_test::ZombieCount(world());
  EXPECT_GE(first, 1);
  // These 168 frames bring the alarm to 3.3 s, past its three-second end, where the flag and its
  // timer must both be cleared.
  Seconds(2.8f);
  EXPECT_FALSE(dm().m_bVehicleAlarmEvent);
  EXPECT_EQ(gc().m_Spawner.m_fCarAlarmTime, 0.0f);
  for (const auto& z : world().FindGameObjectsWithTag("Enemy")) {
    const ZombieManager* m = z->GetComponent<ZombieManager>();
    EXPECT_TRUE(m->m_bAlarmEvent);
    EXPECT_TRUE(m->m_bNightEvent);
  }
  const int total = game_test::ZombieCount(world());
  Seconds(2);
  EXPECT_EQ(game_test::ZombieCount(world()), total);  // over: nothing more
}

}  // namespace
}  // namespace gw
