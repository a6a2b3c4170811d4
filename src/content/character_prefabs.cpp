// The four playable characters and the movement pad.

#include <array>
#include <functional>

#include "actors/player_control.h"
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

// One playable character: the prefab key it is registered under, its layer, and the colours and
// proportions handed to BuildHumanoid.
struct CharacterLook {
  const char* key;
  int layer;  // 21 man, 22 girl, 23 boy1, 24 boy2: the voice set
  RigColours colours;
  RigShape shape;
};

// Slot order: 1001 Ethan, 1002 Mina, 1003 Leo, 1004 Sam.
const std::array<CharacterLook, 4>& Looks() {
  static const std::array<CharacterLook, 4> looks = {{
      {"Character/Player_04", 21, {{0.85f, 0.7f, 0.55f, 1}, {0.3f, 0.38f, 0.25f, 1}, {0.25f, 0.27f, 0.2f, 1}}, {1.0f, 1.0f, 1.0f}},
      {"Character/Player_05", 22, {{0.92f, 0.78f, 0.65f, 1}, {0.55f, 0.25f, 0.25f, 1}, {0.2f, 0.22f, 0.3f, 1}}, {0.85f, 0.9f, 0.95f}},
      {"Character/Player_02", 23, {{0.7f, 0.55f, 0.4f, 1}, {0.25f, 0.3f, 0.45f, 1}, {0.3f, 0.3f, 0.3f, 1}}, {0.95f, 0.95f, 0.98f}},
      {"Character/Player_03", 24, {{0.55f, 0.4f, 0.3f, 1}, {0.4f, 0.35f, 0.25f, 1}, {0.22f, 0.24f, 0.2f, 1}}, {1.15f, 1.15f, 1.02f}},
  }};
  return looks;
}

// Goes through the children depth first and reaches those that exist at the time of the call, so
// it has to run after the tree is built.
void SetLayerTree(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (Transform* c : o.transform().children()) SetLayerTree(c->gameObject(), layer);
}

// A gun as a few boxes: receiver, barrel and grip, scaled by its class.
void AddGun(GameObject& parent, const char* name, float length, const Color& colour) {
  GameObjectRef gun = parent.world().CreateGameObject(name, &parent.transform());
  Material m;
  m.color = colour;
  // The receiver covers the first half of the length and the barrel the second. For the shotgun,
  // 0.9 long, the receiver runs from z 0 to 0.45 and the barrel joint starts there and ends at
  // 0.9.
  gun->AddComponent<MeshRenderer>(MeshData::Box(Vector3(0.06f, 0.1f, length * 0.5f), Vector3(0, 0, length * 0.25f)), m);
  AddJoint(*gun, "Barrel", Vector3(0, 0.02f, length * 0.5f), Vector3(0.03f, 0.03f, length * 0.5f),
           Vector3(0, 0, length * 0.25f), colour);
  AddJoint(*gun, "Grip", Vector3(0, -0.05f, 0.05f), Vector3(0.05f, 0.12f, 0.05f), Vector3(0, -0.06f, 0), colour);
}

// The order matters: the weapon root needs the ArmR joint that BuildHumanoid makes, the layer is
// set once every child exists, and PlayerControl is added last, when model, guns and muzzle are
// all in place.
void BuildCharacter(GameObject& root, const CharacterLook& look) {
  root.SetTag("Player");
  auto* capsule = root.AddComponent<CapsuleCollider>(0.4f, 1.8f);
  // Half of the 1.8 height, so the capsule stands on the root's origin, where the figure's feet
  // are.
  capsule->SetCenter(Vector3(0, 0.9f, 0));
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetMass(70.0f);
  rb->FreezeRotation(true);  // the controller turns the character, the physics never does

  GameObjectRef model = root.world().CreateGameObject("SimpleMilitary_Characters", &root.transform());
  BuildHumanoid(*model, look.colours, look.shape);
  Transform* arm = model->transform().Find("Body/ArmR");
  // Below the right arm, so that the guns move with its animation.
  GameObjectRef weaponRoot = root.world().CreateGameObject("Weapons_Root_jnt", arm);
  const Color metal{0.18f, 0.18f, 0.2f, 1.0f};
  const Color wood{0.4f, 0.25f, 0.12f, 1.0f};
  AddGun(*weaponRoot, "Weapon_Pistol", 0.25f, metal);
  AddGun(*weaponRoot, "Weapon_Shotgun", 0.9f, wood);
  AddGun(*weaponRoot, "Weapon_AssultRifle01", 0.85f, wood);
  AddGun(*weaponRoot, "Weapon_AssultRifle02", 0.85f, metal);
  AddGun(*weaponRoot, "Weapon_SubMachineGun", 0.45f, metal);
  AddGun(*weaponRoot, "Weapon_Rifle", 1.05f, wood);
  AddGun(*weaponRoot, "Weapon_SniperRifle", 1.2f, metal);
  // On the model and not on the root, because track paths such as "Body/ArmR" start at the object
  // that holds the humanoid's joints.
  model->AddComponent<Animator>()->SetController(CharacterAnimations());

  GameObjectRef muzzle = root.world().CreateGameObject("GunFirePoint", &root.transform());
  muzzle->transform().SetLocalPosition(FirePosition{}.PistolPos);
  SetLayerTree(root, look.layer);
  root.AddComponent<PlayerControl>();
}

}  // namespace

// Slots count from 0: slot 0 gives "Character/Player_04". A slot outside 0 to 3 gives an empty
// string instead of reading past the table.
const char* CharacterResource(int nSlot) {
  return nSlot >= 0 && nSlot < 4 ? Looks()[static_cast<std::size_t>(nSlot)].key : "";
}

// Slot 0 gives 21 and slot 3 gives 24; outside that range the result is 0.
int CharacterLayer(int nSlot) { return nSlot >= 0 && nSlot < 4 ? Looks()[static_cast<std::size_t>(nSlot)].layer : 0; }

void RegisterCharacterPrefabs() {
  for (const CharacterLook& look : Looks()) {
    // The look is captured by value, so each builder carries its own copy.
    AddPrefab(look.key, [look](GameObject& root) { BuildCharacter(root, look); });
  }
  // The pad the character rides while it attacks and moves; only its pose matters.
  AddPrefab("Character/OnStickButtonPad", [](GameObject& root) { (void)root; });
}

}  // namespace gw::content
