// The zombie templates: seven ordinary models in three colours, the boomer and the tank.

#include <map>

#include "actors/zombie_manager.h"
#include "content/box_rig.h"
#include "content/prefabs.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/prefab_registry.h"

namespace gw::content {

namespace {

// Used for the two models IsFemaleModel names; every other zombie here, the boomer and tank
// included, goes on kZombieLayer.
constexpr int kFemaleZombieLayer = 26;
constexpr int kZombieLayer = 25;

// What depends on the model alone. The shirt is missing because it follows from the colour suffix,
// through Shirt.
struct ModelLook {
  Color skin;
  Color trousers;
  RigShape shape;
};

// The keys are bare model names, without "Monster/" or a colour suffix. Each name in
// OrdinaryZombieModels needs an entry, because RegisterZombiePrefabs reads the map with at(),
// which throws std::out_of_range for a missing one.
const std::map<std::string, ModelLook>& Looks() {
  static const std::map<std::string, ModelLook> looks = {
      {"SimpleZombies_01", {{0.55f, 0.65f, 0.45f, 1}, {0.3f, 0.25f, 0.2f, 1}, {1.0f, 1.0f, 1.0f}}},
      {"SimpleZombies_02", {{0.6f, 0.68f, 0.5f, 1}, {0.35f, 0.2f, 0.3f, 1}, {0.85f, 0.9f, 0.95f}}},
      {"SimpleZombies_03", {{0.5f, 0.6f, 0.42f, 1}, {0.2f, 0.22f, 0.3f, 1}, {1.05f, 1.1f, 1.02f}}},
      {"SimpleZombies_Punk", {{0.58f, 0.62f, 0.48f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.85f, 0.85f, 0.97f}}},
      {"SimpleZombies_BusinessMan", {{0.55f, 0.6f, 0.5f, 1}, {0.15f, 0.15f, 0.18f, 1}, {1.0f, 1.0f, 1.03f}}},
      {"SimpleZombies_Sherif", {{0.52f, 0.6f, 0.44f, 1}, {0.45f, 0.35f, 0.2f, 1}, {1.1f, 1.15f, 1.0f}}},
      {"SimpleZombies_Police", {{0.55f, 0.63f, 0.47f, 1}, {0.1f, 0.12f, 0.3f, 1}, {1.05f, 1.05f, 1.04f}}},
  };
  return looks;
}

// "_Grey" has no test of its own: it and any unknown suffix fall through to the grey at the end.
Color Shirt(const std::string& colour) {
  if (colour == "_Blue") return Color{0.2f, 0.3f, 0.6f, 1.0f};
  if (colour == "_Green") return Color{0.25f, 0.45f, 0.25f, 1.0f};
  return Color{0.45f, 0.45f, 0.45f, 1.0f};
}

// Tag, collider, body, rig, animator and actor of any zombie.
void BuildZombie(GameObject& root, MONSTER_CLASS eClass, const RigColours& colours, const RigShape& shape, int layer) {
  root.SetTag("Enemy");
  root.SetLayer(layer);
  // The shape factors scale a common body: with all factors at 1.0, as for SimpleZombies_01, the
  // collider gets 0.4 and 1.8, its centre sits at 0.9, the mass is 60 and the bar point is at 2.1.
  auto* capsule = root.AddComponent<CapsuleCollider>(0.4f * shape.fWidth, 1.8f * shape.fHeight);
  // Half of the 1.8 above, scaled by the same factor, so the capsule's lower end stays at the
  // root's origin for any height.
  capsule->SetCenter(Vector3(0, 0.9f * shape.fHeight, 0));
  auto* rb = root.AddComponent<Rigidbody>();
  // Height is left out of the mass, so a taller body of equal width and girth weighs the same.
  rb->SetMass(60.0f * shape.fWidth * shape.fGirth);
  rb->SetAngularFactor(Vector3(0, 1, 0));  // stays upright; turning is the actor's
  BuildHumanoid(root, colours, shape);
  GameObjectRef bar = root.world().CreateGameObject("HPBarPoint", &root.transform());
  // Above the capsule's top at 1.8, and scaled with it, so the gap grows with the body: 0.3 at a
  // height factor of 1.0.
  bar->transform().SetLocalPosition(Vector3(0, 2.1f * shape.fHeight, 0));
  root.AddComponent<Animator>()->SetController(ZombieAnimations());
  root.AddComponent<ZombieManager>()->SetClass(eClass);
}

}  // namespace

// The order here fixes the order of OrdinaryZombieKeys. A new name also needs a look in Looks.
const std::vector<std::string>& OrdinaryZombieModels() {
  static const std::vector<std::string> models = {"SimpleZombies_01",   "SimpleZombies_02",          "SimpleZombies_03",
                                                  "SimpleZombies_Punk", "SimpleZombies_BusinessMan", "SimpleZombies_Sherif",
                                                  "SimpleZombies_Police"};
  return models;
}

const std::vector<std::string>& ZombieColourSuffixes() {
  static const std::vector<std::string> colours = {"_Blue", "_Green", "_Grey"};
  return colours;
}

// Gives 7 x 3 = 21 keys, model by model: "Monster/SimpleZombies_01_Blue", then "_Green", "_Grey",
// then the next model. The boomer and the tank are not among them. The keys must be put together
// as in RegisterZombiePrefabs, or they name no template.
std::vector<std::string> OrdinaryZombieKeys() {
  std::vector<std::string> keys;
  for (const std::string& m : OrdinaryZombieModels()) {
    for (const std::string& c : ZombieColourSuffixes()) keys.push_back("Monster/" + m + c);
  }
  return keys;
}

// Compares the bare model name; with a colour suffix attached, as in "SimpleZombies_02_Blue", the
// answer is false.
bool IsFemaleModel(const std::string& model) { return model == "SimpleZombies_02" || model == "SimpleZombies_Punk"; }

// Registers the 21 ordinary keys plus one each for the boomer and the tank, which have no colour
// variants.
void RegisterZombiePrefabs() {
  for (const std::string& model : OrdinaryZombieModels()) {
    const ModelLook look = Looks().at(model);
    for (const std::string& colour : ZombieColourSuffixes()) {
      const RigColours colours{look.skin, Shirt(colour), look.trousers};
      const int layer = IsFemaleModel(model) ? kFemaleZombieLayer : kZombieLayer;
      // The captures are copies because the loop's locals end with each iteration, while the
      // builder needs them whenever it is run on a root.
      AddPrefab("Monster/" + model + colour, [colours, look, layer](GameObject& root) {
        BuildZombie(root, MONSTER_CLASS::e_NORMAL, colours, look.shape, layer);
      });
    }
  }
  AddPrefab("Monster/SimpleZombies_Boomer", [](GameObject& root) {
    const RigColours colours{{0.65f, 0.7f, 0.4f, 1}, {0.6f, 0.55f, 0.35f, 1}, {0.3f, 0.28f, 0.22f, 1}};
    BuildZombie(root, MONSTER_CLASS::e_BOOMER, colours, RigShape{1.5f, 1.8f, 1.0f}, kZombieLayer);
  });
  AddPrefab("Monster/SimpleZombies_Tank", [](GameObject& root) {
    const RigColours colours{{0.5f, 0.55f, 0.45f, 1}, {0.35f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.22f, 1}};
    BuildZombie(root, MONSTER_CLASS::e_TANK, colours, RigShape{1.6f, 1.4f, 1.35f}, kZombieLayer);
  });
}

}  // namespace gw::content
