/*
 * Supplies the recipes from which the attack objects are built by key. The four bullets share
 * BuildBullet and differ only in colour, while the punch and grenade are put together in their own
 * lambdas. Registration stores the lambdas, and components are added to a root when one of them
 * runs.
 */
#include "actors/combat_prefabs.h"

#include "actors/bullet_controller.h"
#include "actors/grenade_controller.h"
#include "actors/punch_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw {

namespace {

// Moved by its actor, not by the physics: a kinematic body so its trigger meets every
// collider, static ones included.
void AddMovedTrigger(GameObject& root, float fRadius) {
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  root.AddComponent<SphereCollider>(fRadius)->SetIsTrigger(true);
}

// Leaves m_eType at its e_NORMAL default, so the creator has to set the type before Start for a
// shotgun to behave as one. The "Bullet" tag makes other bullets ignore this object.
void BuildBullet(GameObject& root, const Color& colour) {
  root.SetTag("Bullet");
  Material m;
  m.color = colour;
  root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(0.06f, 0.06f, 0.5f)), m);
  AddMovedTrigger(root, 0.1f);
  root.AddComponent<bulletController>();
}

}  // namespace

// Kept by hand beside the registrations below; a new prefab needs its key in both places.
const std::vector<std::string>& CombatPrefabKeys() {
  static const std::vector<std::string> keys = {"Bullet/bullet_pistol", "Bullet/bullet_shotgun",
                                                "Bullet/bullet_rifle",  "Bullet/bullet_sniper",
                                                "Bullet/punch",         "Bullet/Grenade"};
  return keys;
}

void RegisterCombatPrefabs() {
  PrefabRegistry& r = PrefabRegistry::Instance();
  r.Register("Bullet/bullet_pistol", [](GameObject& root) { BuildBullet(root, {1.0f, 0.9f, 0.4f, 1.0f}); });
  r.Register("Bullet/bullet_rifle", [](GameObject& root) { BuildBullet(root, {1.0f, 0.8f, 0.3f, 1.0f}); });
  r.Register("Bullet/bullet_sniper", [](GameObject& root) { BuildBullet(root, {1.0f, 1.0f, 0.8f, 1.0f}); });
  // The shotgun's actor hides the mesh and widens the sphere into the blast.
  r.Register("Bullet/bullet_shotgun", [](GameObject& root) { BuildBullet(root, {1.0f, 0.6f, 0.2f, 1.0f}); });
  r.Register("Bullet/punch", [](GameObject& root) {
    root.SetTag("Bullet");
    AddMovedTrigger(root, 0.6f);
    root.AddComponent<PunchController>();
  });
  // Skips AddMovedTrigger: the body isn't made kinematic and the sphere isn't made a trigger.
  r.Register("Bullet/Grenade", [](GameObject& root) {
    root.SetTag("Grenade");
    Material m;
    m.color = Color{0.25f, 0.35f, 0.2f, 1.0f};
    root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(0.2f, 0.25f, 0.2f)), m);
    root.AddComponent<SphereCollider>(0.15f);
    root.AddComponent<Rigidbody>();
    root.AddComponent<GrenadeController>();
  });
}

}  // namespace gw
