// Pieces the map files place: cars and the ammunition box. Buildings, walls, roads,
// the start and the exit are plain boxes written straight into the scene files.

#include <string>
#include <vector>

#include "content/box_rig.h"
#include "content/prefabs.h"
#include "audio/clip_library.h"
#include "actors/actor_links.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw::content {

namespace {
struct CarLook {
  const char* name;
  Color body;
  Vector3 size;  // length along z
};

const std::vector<CarLook>& Cars() {
  static const std::vector<CarLook> cars = {
      {"Car_Sedan_Red", {0.7f, 0.12f, 0.1f, 1}, {1.9f, 1.4f, 4.4f}},
      {"Car_Sedan_White", {0.85f, 0.85f, 0.82f, 1}, {1.9f, 1.4f, 4.4f}},
      {"Car_Van_Blue", {0.15f, 0.25f, 0.55f, 1}, {2.1f, 2.2f, 5.0f}},
      {"Car_Police", {0.1f, 0.1f, 0.15f, 1}, {1.9f, 1.5f, 4.6f}},
      {"Car_Taxi", {0.9f, 0.75f, 0.1f, 1}, {1.9f, 1.4f, 4.4f}},
      {"Car_Ambulance", {0.9f, 0.9f, 0.9f, 1}, {2.2f, 2.5f, 5.5f}},
  };
  return cars;
}

void BuildCar(GameObject& root, const CarLook& car) {
  const Vector3 s = car.size;
  root.AddComponent<BoxCollider>(s)->SetCenter(Vector3(0, s.y * 0.5f, 0));
  Material m;
  m.color = car.body;
  root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(s.x, s.y * 0.55f, s.z), Vector3(0, s.y * 0.35f, 0)), m);
  const Color glass{0.3f, 0.4f, 0.5f, 1};
  const Color tyre{0.08f, 0.08f, 0.08f, 1};
  AddJoint(root, "Cabin", Vector3(0, s.y * 0.62f, -s.z * 0.05f), Vector3(s.x * 0.9f, s.y * 0.38f, s.z * 0.5f),
           Vector3(0, s.y * 0.19f, 0), glass);
  const float wx = s.x * 0.5f;
  const float wz = s.z * 0.32f;
  int n = 0;
  for (float x : {-wx, wx}) {
    for (float z : {-wz, wz}) {
      AddJoint(root, "Wheel" + std::to_string(n++), Vector3(x, 0.35f, z), Vector3(0.25f, 0.7f, 0.7f), Vector3(0), tyre);
    }
  }
}
}  // namespace

std::vector<std::string> CarKeys() {
  std::vector<std::string> keys;
  for (const CarLook& c : Cars()) keys.push_back(std::string("Map/") + c.name);
  return keys;
}

void RegisterMapPrefabs() {
  for (const CarLook& car : Cars()) {
    AddPrefab(std::string("Map/") + car.name, [car](GameObject& root) { BuildCar(root, car); });
  }
  // Refills every weapon slot when touched; never expires. The pickup actor that does
  // the refilling is attached by the pickups code.
  AddPrefab("Item/Items_AmmoBox", [](GameObject& root) {
    root.SetTag("Item");
    root.AddComponent<BoxCollider>(Vector3(1.0f, 0.8f, 1.0f))->SetIsTrigger(true);
    Material m;
    m.color = Color{0.35f, 0.4f, 0.2f, 1};
    root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(0.9f, 0.6f, 0.6f), Vector3(0, 0.3f, 0)), m);
  });
}

namespace {
// True inside RegisterMissingContentPrefabs: keys a program registered itself stay.
bool s_bKeepExisting = false;
}  // namespace

void AddPrefab(std::string key, PrefabBuilder builder) {
  PrefabRegistry& r = PrefabRegistry::Instance();
  if (s_bKeepExisting && r.Contains(key)) return;
  r.Register(std::move(key), std::move(builder));
}

void RegisterMissingContentPrefabs() {
  s_bKeepExisting = true;
  RegisterContentPrefabs();
  s_bKeepExisting = false;
}

void RegisterContentPrefabs() {
  RegisterZombiePrefabs();
  RegisterCharacterPrefabs();
  RegisterEffectPrefabs();
  RegisterHudPrefabs();
  RegisterMapPrefabs();
  audio::RegisterClipLibrary();
}

}  // namespace gw::content
