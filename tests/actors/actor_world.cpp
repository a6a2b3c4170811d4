/*
 * Builds and tears down the world that each actor test runs in, and gives the tests their means to
 * spawn actors and move time. SetUp prepares the process-wide services, then lends the session's
 * data to the world and puts the game into play. The spawn helpers run one frame of zero length,
 * so an actor has been set up when the caller gets it but no game time has passed.
 */
#include "actor_world.h"

#include "content/prefabs.h"
#include "data/constants.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"

namespace gw::test {

void ActorWorld::SetUp() {
  content::RegisterContentPrefabs();
  Random::Seed(7);
  Input::SetStick("Joystick0", 0.0f, 0.0f, TouchPhase::NoTouch);
  m_Session = std::make_unique<GameSession>();
  m_World = std::make_unique<World>();
  m_Session->Lend(*m_World);
  DataManager& d = dm();
  // A fatal failure here makes gtest skip the test body; TearDown still runs.
  ASSERT_EQ(d.GetLoadError(), "");
  d.ResetGameCounters();
  d.m_nGameState = GameState::PLAY;
  d.m_nGameMode = GameMode::STORY;
  d.m_nDay = 1;
  d.m_bNight = false;
  d.m_bUsedGrenade = false;
}

void ActorWorld::TearDown() {
  // The world goes first because it works on data lent by the session.
  m_World.reset();
  m_Session.reset();
  Input::SetStick("Joystick0", 0.0f, 0.0f, TouchPhase::NoTouch);
}

PlayerControl* ActorWorld::SpawnPlayer(const Vector3& pos) {
  GameObjectRef p = m_World->Instantiate("Character/Player_04", pos, EulerToQuaternion(Vector3(0.0f)));
  if (p == nullptr) return nullptr;
  p->GetComponent<Rigidbody>()->SetUseGravity(false);
  Step(1, 0.0f);
  return p->GetComponent<PlayerControl>();
}

ZombieManager* ActorWorld::SpawnZombie(const std::string& key, const Vector3& pos, float yaw,
                                       const std::function<void(ZombieManager&)>& before) {
  GameObjectRef z = m_World->Instantiate(key, pos, EulerToQuaternion(Vector3(0.0f, yaw, 0.0f)));
  if (z == nullptr) return nullptr;
  z->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* zm = z->GetComponent<ZombieManager>();
  // Runs before the first frame, so event flags set here are in place when the zombie works out
  // its stats.
  if (before) before(*zm);
  Step(1, 0.0f);
  return zm;
}

ReportLog& ActorWorld::InstallReportLog() {
  GameObjectRef game = m_World->CreateGameObject("Game");
  auto* log = game->AddComponent<ReportLog>();
  m_World->SetSceneController(*log);
  return *log;
}

void ActorWorld::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) m_World->Step(dt);
}

// Adding 0.5 rounds to the nearest frame, so 1.2 seconds at 1/60 gives 72 frames even if the
// quotient lands just below. `dt` must not be zero.
void ActorWorld::StepSeconds(float seconds, float dt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

}  // namespace gw::test
