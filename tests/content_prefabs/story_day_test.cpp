// A shipped map with the real game controller and the real prefabs: the character
// appears at the Start, zombies come alive, and stepping into the Exit is seen.

#include <gtest/gtest.h>

#include <string>

#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "content/prefabs.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/random/random.h"
#include "platform/ui/ui_library.h"
#include "session/game_session.h"

namespace gw {
namespace {

// Plays shipped day maps with the real controller, stepping the world at 60 frames a second and
// then finding objects by tag. Set-up must register the controller, the UI and the prefabs before
// a scene loads, and each test lends the session to its world before loading. The world is a local
// of the test and the session a fixture member, so the world is destroyed first.
class StoryDay : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameControl();
    UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui/game");
    content::RegisterContentPrefabs();
    // A fixed seed makes the random draws repeat from run to run.
    Random::Seed(3);
    DataManager& dm = m_Session.Data();
    // A fatal failure in SetUp skips the test body, so no scene is loaded on top of broken data
    // tables.
    ASSERT_EQ(dm.GetLoadError(), "");
    dm.m_nGameMode = GameMode::STORY;
    dm.m_nDay = 1;
    dm.m_bNight = false;
  }
  GameSession m_Session;
};

TEST_F(StoryDay, CharacterStartsAtStartAndReachesTheExit) {
  World world;
  m_Session.Lend(world);
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("Day01", &error)) << error;
  // Half a second of play lets the character and the zombies appear before they are looked up.
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);

  GameObjectRef player = world.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* pc = player->GetComponent<PlayerControl>();
  ASSERT_NE(pc, nullptr);
  EXPECT_GT(pc->GetMaxHP(), 0.0f);
  GameObjectRef start = world.FindWithTag("Start");
  ASSERT_NE(start, nullptr);
  const Vector3 s = start->transform().position();
  const Vector3 p = player->transform().position();
  // Height is left out of the distance, so a difference in y between the marker and the character
  // does not matter.
  EXPECT_LT(Distance(Vector3(s.x, 0, s.z), Vector3(p.x, 0, p.z)), 1.0f);

  int zombies = 0;
  for (const GameObjectRef& z : world.FindGameObjectsWithTag("Enemy")) {
    const ZombieManager* zm = z->GetComponent<ZombieManager>();
    // The tag alone does not make a zombie. Objects without the component are skipped so that the
    // count can be compared with the session's own counter.
    if (zm == nullptr) continue;
    ++zombies;
    EXPECT_GT(zm->m_fMaxHP, 0.0f) << z->name();
  }
  EXPECT_GE(zombies, 10);
  EXPECT_EQ(m_Session.Data().m_nZombieCount, zombies);

  GameObjectRef exit = world.FindWithTag("Exit");
  ASSERT_NE(exit, nullptr);
  player->transform().SetPosition(exit->transform().position() + Vector3(0, 0.1f, 0));
  // Contact is noticed while stepping, not when the position is set. The loop allows ten frames
  // and stops at the first one that reports the exit.
  for (int i = 0; i < 10 && !pc->IsCollExit(); ++i) world.Step(1.0f / 60.0f);
  EXPECT_TRUE(pc->IsCollExit());
}

TEST_F(StoryDay, ZombiesStandOnTheGroundAndWakeForTheCharacter) {
  World world;
  m_Session.Lend(world);
  ASSERT_TRUE(world.LoadSceneNow("Day03"));
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  GameObjectRef player = world.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  ZombieManager* target = nullptr;
  for (const GameObjectRef& z : world.FindGameObjectsWithTag("Enemy")) {
    ZombieManager* zm = z->GetComponent<ZombieManager>();
    if (zm == nullptr) continue;
    const float y = z->transform().position().y;
    // The band from -0.2 to 0.3 catches both a zombie that sank through the floor and one left
    // hanging above it after two seconds.
    EXPECT_GT(y, -0.2f) << z->name();
    EXPECT_LT(y, 0.3f) << z->name();
    // Takes the first ordinary zombie, so the wake-up check never runs on a boomer or a tank.
    if (target == nullptr && zm->GetClass() == MONSTER_CLASS::e_NORMAL) target = zm;
  }
  ASSERT_NE(target, nullptr);
  // Walk up to a sleeping zombie: within a second it wakes and comes.
  const Vector3 z0 = target->transform().position();
  // The character is put exactly 8 units away along z. After 90 frames, or 1.5 seconds, a distance
  // below 8 shows that the gap has closed.
  player->transform().SetPosition(z0 + Vector3(0, 0, 8));
  for (int i = 0; i < 90; ++i) world.Step(1.0f / 60.0f);
  EXPECT_TRUE(target->m_bMove);
  EXPECT_LT(Distance(target->transform().position(), player->transform().position()), 8.0f);
}

TEST_F(StoryDay, NextSceneLeavesNoZombieOrHealthBarBehind) {
  World world;
  m_Session.Lend(world);
  ASSERT_TRUE(world.LoadSceneNow("Day01"));
  // A few frames let the first map put its zombies and bars in place, so there is something to
  // clear away.
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
  ASSERT_TRUE(world.LoadSceneNow("Day02"));
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
  int zombies = 0;
  int bars = 0;
  // Walks all objects instead of searching by tag, because a leftover health bar can only be
  // recognised by its name.
  for (const GameObjectRef& o : world.AllObjects()) {
    if (o->GetComponent<ZombieManager>() != nullptr) ++zombies;
    if (o->name() == "Paneo_Slider_HP_Bar") ++bars;
  }
  EXPECT_GT(zombies, 0);
  // One bar for each zombie: a bar that outlived its owner would make bars the larger number.
  EXPECT_EQ(bars, zombies);
}

}  // namespace
}  // namespace gw
