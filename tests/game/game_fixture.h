#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player_control.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game_test_content.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/ui/ui_system.h"
#include "session/game_session.h"

namespace gw {

// One game in a test scene: choose the mode, load, step.
class GameFixture : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  // Long runs step coarsely; these frame lengths keep the clock sums exact in binary.
  static constexpr float kDayDt = 0.25f;     // day clock +0.25 min, count -0.5 per frame
  static constexpr float kNightDt = 0.3125f;  // night clock +0.25 min per frame

  void SetUp() override {
    game_test::RegisterContent();
    game_test::SetZombieBodies(true);
    game_test::SetZombieRigidBodies(false);
    Random::Seed(7);
    Input::Reset();
    Device::SetPlatform(PlatformKind::Android);  // touch only, unless a test says otherwise
    // Each case has its own tables and a new account, lent to the worlds it loads.
    m_pSession = std::make_unique<GameSession>();
    DataManager& dm = m_pSession->Data();
    dm.m_nGameMode = GameMode::STORY;
    dm.m_bNight = false;
    dm.m_nDay = 1;
    dm.m_bVehicleAlarmEvent = false;
    dm.m_nGameState = 0;
  }

  void TearDown() override {
    m_pWorld.reset();
    m_pSession.reset();
    Input::Reset();
  }

  // Loads the scene and runs its first frame (the set-up) with a frame of `dt`.
  void Load(const std::string& scene = "GameTest", float dt = kDt) {
    m_pWorld = std::make_unique<World>();
    m_pSession->Lend(*m_pWorld);
    ui::Install(*m_pWorld);
    std::string error;
    ASSERT_TRUE(m_pWorld->LoadSceneNow(scene, &error)) << error;
    Step(1, dt);
  }

  void Step(int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) m_pWorld->Step(dt);
  }
  // Frames of `dt` covering `s` seconds.
  void Seconds(float s, float dt = kDt) { Step(static_cast<int>(s / dt + 0.5f), dt); }

  World& world() { return *m_pWorld; }
  GameControl& gc() { return *static_cast<GameControl*>(m_pWorld->sceneController()); }
  PlayerControl& player() { return *gc().Player(); }
  Vector3 PlayerPosition() { return gc().PlayerTransform()->position(); }
  DataManager& dm() { return m_pSession->Data(); }
  GameSession& session() { return *m_pSession; }

  std::unique_ptr<GameSession> m_pSession;
  std::unique_ptr<World> m_pWorld;
};

}  // namespace gw
