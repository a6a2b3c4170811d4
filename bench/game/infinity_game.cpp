/*
 * Sets up and steps one game, from a fixed random seed, for both the benchmark and the profiler.
 * RegisterGameContent has to run first. StartInfinityGame then loads the scene, replaces its
 * enemies with a ring of its own and sets the frame count to zero, and StepInfinityGame advances
 * the game one frame per call, steering by that count.
 */
#include "infinity_game.h"

#include <cmath>

#include "actors/player_control.h"
#include "content/prefabs.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "session/game_session.h"

namespace gw::bench {

void RegisterGameContent() {
  log::SetLevel(spdlog::level::err);
  content::RegisterContentPrefabs();
  RegisterGameControl();
  UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui");
}

bool StartInfinityGame(InfinityGame& game, bool zombieColliders, std::string* error) {
  Random::Seed(1);
  Input::Reset();
  game.session = std::make_unique<GameSession>();
  DataManager& dm = game.session->Data();
  dm.m_nGameMode = GameMode::UNLIMIT;
  dm.m_bNight = false;
  dm.m_nDay = 1;

  game.world = std::make_unique<World>();
  World& world = *game.world;
  game.session->Lend(world);
  ui::Install(world);
  if (!world.LoadSceneNow("Infinity", error)) return false;
  world.Step(1.0f / 60.0f);
  auto* gc = dynamic_cast<GameControl*>(world.sceneController());
  // A false return leaves the session and the world in place but does not set game.control, so
  // only a game that started may be stepped.
  if (gc == nullptr || gc->PlayerTransform() == nullptr) {
    *error = "the Infinity scene has no game controller or character";
    return false;
  }
  game.control = gc;
  // Exactly 90 zombies: the map's own are cleared, the gate is never reached and no idle
  // zombie comes.
  for (const auto& z : world.FindGameObjectsWithTag("Enemy")) world.Destroy(z);
  world.Step(1.0f / 60.0f);
  // The character must outlive the run, or the game would end and stop its rules.
  gc->Player()->m_fMaxHP = gc->Player()->m_fHP = 1e12f;
  gc->m_Spawner.m_nAutoSpawnUnlimitZombie = 1000000;
  gc->m_Spawner.m_fZombieSpawnCount = -1e9f;
  const Vector3 centre = gc->PlayerTransform()->position();
  const auto keys = content::OrdinaryZombieKeys();
  for (int i = 0; i < kZombies; ++i) {
    // The angles are 360 / 90 = 4 degrees apart and the distance repeats every five zombies: 10,
    // 12.5, 15, 17.5, 20. Number 7 stands at 28 degrees, 15 units out.
    const float a = static_cast<float>(i) * 6.2831853f / kZombies;
    const float r = 10.0f + static_cast<float>(i % 5) * 2.5f;
    GameObjectRef z = world.Instantiate(keys[static_cast<std::size_t>(i) % keys.size()],
                                        centre + Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r), IdentityRotation());
    if (z && !zombieColliders) {
      for (Collider* c : z->GetComponents<Collider>()) c->SetEnabled(false);
    }
  }
  world.Step(1.0f / 60.0f);
  game.frames = 0;
  return true;
}

void StepInfinityGame(InfinityGame& game) {
  // At 0.01 radians a frame the stick comes full circle after about 628 frames, some 10.5 s of
  // game time.
  const float a = static_cast<float>(game.frames) * 0.01f;
  Input::SetStick("Joystick0", std::cos(a), std::sin(a), TouchPhase::Moved);
  game.world->Step(1.0f / 60.0f);
  ++game.frames;
}

}  // namespace gw::bench
