/*
 * Fills the process-wide registries with what a test world needs to run GameControl: prefab
 * builders, a provider of silent clips, UI layouts and three scenes. RegisterContent hands the
 * builders over once, and a world then gets its objects through them by prefab or scene key.
 * BuildZombie reads two file-level switches each time it runs, so a switch shapes the zombies
 * built after it is set and leaves existing ones alone. The switches keep their value from one
 * test to the next, so a test that changes one has to set it back.
 */
#include "game_test_content.h"

#include <memory>
#include <mutex>
#include <string>

#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "data/constants.h"
#include "game/game_control.h"
#include "platform/audio/audio_clip.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/prefab_registry.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/ui_library.h"

namespace gw::game_test {

namespace {

bool g_bZombieBodies = true;
bool g_bZombieRigidBodies = false;

void BuildCharacter(GameObject& root) {
  root.SetTag("Player");
  root.AddComponent<PlayerControl>();
  root.world().CreateGameObject("GunFirePoint", &root.transform());
}

void BuildZombie(GameObject& root) {
  root.SetTag("Enemy");
  if (g_bZombieBodies) {
    // The centre lies at half the height, 0.9 of 1.8, so the capsule stands on the root's origin
    // instead of reaching below it.
    auto* capsule = root.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
    // Nested on purpose of the collider: with bodies switched off, this switch has no effect.
    if (g_bZombieRigidBodies) {
      auto* body = root.AddComponent<Rigidbody>();
      body->SetMass(60.0f);
      body->SetAngularFactor(Vector3(0.0f));  // zombies stay upright
    }
  }
  auto* zombie = root.AddComponent<ZombieManager>();
  const std::string& name = root.name();
  // The match is exact and without the "Monster/" folder of the prefab key. Any other name keeps
  // the class ZombieManager starts with.
  if (name == "SimpleZombies_Tank") zombie->SetClass(MONSTER_CLASS::e_TANK);
  if (name == "SimpleZombies_Boomer") zombie->SetClass(MONSTER_CLASS::e_BOOMER);
}

void BuildScene(World& world, bool withStart) {
  GameObjectRef camera = world.CreateGameObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition(Vector3(9.0f, 10.0f, 0.0f));
  camera->transform().SetEulerAngles(Vector3(45.0f, 270.0f, 0.0f));
  camera->AddComponent<Camera>();
  world.SetSceneController(*camera->AddComponent<GameControl>());
  if (withStart) {
    GameObjectRef start = world.CreateGameObject("Start");
    start->SetTag("Start");
    start->transform().SetPosition(kStartMark);
  }
}

}  // namespace

void RegisterContent() {
  static std::once_flag once;
  // Each fixture may call this in its SetUp. The registries outlive a single test, so a second
  // pass would register everything again.
  std::call_once(once, [] {
    RegisterGameControl();
    UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui/game");
    PrefabRegistry& prefabs = PrefabRegistry::Instance();
    for (const char* key : {"Character/Player_02", "Character/Player_03", "Character/Player_04", "Character/Player_05"}) {
      prefabs.Register(key, BuildCharacter);
    }
    const char* models[] = {Zombies::_01, Zombies::_02, Zombies::_03, Zombies::_04,
                            Zombies::_05, Zombies::_06, Zombies::_07};
    const char* colours[] = {Zombies::_a, Zombies::_b, Zombies::_c};
    for (const char* m : models) {
      // Seven models times three colours give 21 keys. The prefix is made a std::string first
      // because two char pointers cannot be added.
      for (const char* c : colours) prefabs.Register(std::string("Monster/") + m + c, BuildZombie);
    }
    prefabs.Register("Monster/SimpleZombies_Tank", BuildZombie);
    prefabs.Register("Monster/SimpleZombies_Boomer", BuildZombie);

    // Every sound key gets a short silent clip, so what is played can be checked; keys
    // outside the sound folders stay unknown.
    AudioClipRegistry::Instance().AddProvider([](std::string_view key) -> std::shared_ptr<const AudioClip> {
      // rfind with position 0 can match only at the start, so this is a prefix test:
      // "Sound/ingame/itemdrop" passes, "Nowhere/missing" gets null.
      const bool sound = key.rfind("Sound/", 0) == 0 || key.rfind("Music/", 0) == 0 || key.rfind("Ambiance/", 0) == 0;
      if (!sound) return nullptr;
      auto clip = std::make_shared<AudioClip>();
      clip->key = std::string(key);
      clip->samples.assign(2205, 0);  // 0.1 s
      return std::shared_ptr<const AudioClip>(std::move(clip));
    });

    SceneRegistry& scenes = SceneRegistry::Instance();
    scenes.RegisterBuilder("GameTest", [](World& w) { BuildScene(w, true); });
    scenes.RegisterBuilder("GameTestNoStart", [](World& w) { BuildScene(w, false); });
    scenes.RegisterBuilder("Lobby", [](World& w) { w.CreateGameObject("LobbyStandIn"); });
  });
}

void SetZombieBodies(bool bodies) { g_bZombieBodies = bodies; }
void SetZombieRigidBodies(bool dynamic) { g_bZombieRigidBodies = dynamic; }

void AddWall(World& world, const Vector3& centre, const Vector3& size) {
  GameObjectRef wall = world.CreateGameObject("Wall");
  wall->transform().SetPosition(centre);
  // No Rigidbody is added, which is what keeps the wall static.
  wall->AddComponent<BoxCollider>()->SetSize(size);
}

int ZombieCount(World& world) { return static_cast<int>(world.FindGameObjectsWithTag("Enemy").size()); }

}  // namespace gw::game_test
