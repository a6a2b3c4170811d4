// The pickups a dead zombie can leave, and the pickup actor of the map's ammunition box.
// Each pickup is a small coloured box on a trigger; its scale is set when it is dropped.

#include <string>
#include <vector>

#include "actors/drop_item_manager.h"
#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw::content {

namespace {
// One row of the pickup table: the name without its "Item/" prefix, the box size before any
// scaling, and the colour.
struct PickupLook {
  const char* name;
  Vector3 size;
  Color colour;
};

const std::vector<PickupLook>& Pickups() {
  static const std::vector<PickupLook> pickups = {
      {"Items_Ammo", {0.3f, 0.2f, 0.2f}, {0.6f, 0.5f, 0.2f, 1}},
      {"Mat_Pistol", {0.4f, 0.2f, 0.3f}, {0.6f, 0.6f, 0.65f, 1}},
      {"Mat_Shotgun", {0.4f, 0.2f, 0.3f}, {0.55f, 0.4f, 0.3f, 1}},
      {"Mat_AssultRifle01", {0.4f, 0.2f, 0.3f}, {0.5f, 0.45f, 0.3f, 1}},
      {"Mat_AssultRifle02", {0.4f, 0.2f, 0.3f}, {0.3f, 0.3f, 0.3f, 1}},
      {"Mat_SubMachineGun", {0.4f, 0.2f, 0.3f}, {0.4f, 0.4f, 0.5f, 1}},
      {"Mat_Rifle", {0.4f, 0.2f, 0.3f}, {0.45f, 0.35f, 0.25f, 1}},
      {"Mat_SniperRifle", {0.4f, 0.2f, 0.3f}, {0.25f, 0.35f, 0.25f, 1}},
      {"Items_Magarzine", {0.12f, 0.25f, 0.08f}, {0.2f, 0.2f, 0.2f, 1}},
      {"Items_EneryBar", {0.2f, 0.06f, 0.08f}, {0.9f, 0.6f, 0.1f, 1}},
      {"Items_Pills", {0.1f, 0.15f, 0.1f}, {0.9f, 0.9f, 0.9f, 1}},
      {"Items_HealthPack", {0.25f, 0.1f, 0.2f}, {0.9f, 0.2f, 0.2f, 1}},
      {"Items_MedicBox", {0.35f, 0.25f, 0.25f}, {0.95f, 0.95f, 0.95f, 1}},
      {"Items_Grenade", {0.12f, 0.15f, 0.12f}, {0.25f, 0.4f, 0.2f, 1}},
      {"Weapon_Pistol", {0.1f, 0.2f, 0.35f}, {0.2f, 0.2f, 0.2f, 1}},
      {"Weapon_Shotgun", {0.1f, 0.15f, 1.0f}, {0.35f, 0.25f, 0.15f, 1}},
      {"Weapon_AssultRifle01", {0.1f, 0.25f, 0.9f}, {0.4f, 0.3f, 0.15f, 1}},
      {"Weapon_AssultRifle02", {0.1f, 0.25f, 0.9f}, {0.15f, 0.15f, 0.15f, 1}},
      {"Weapon_SubMachineGun", {0.1f, 0.25f, 0.5f}, {0.2f, 0.2f, 0.25f, 1}},
      {"Weapon_Rifle", {0.1f, 0.2f, 1.1f}, {0.4f, 0.28f, 0.15f, 1}},
      {"Weapon_SniperRifle", {0.1f, 0.2f, 1.2f}, {0.2f, 0.25f, 0.2f, 1}},
      {"Items_Gold", {0.2f, 0.1f, 0.2f}, {1.0f, 0.8f, 0.1f, 1}},
      {"Items_Cash", {0.25f, 0.05f, 0.12f}, {0.3f, 0.8f, 0.3f, 1}},
  };
  return pickups;
}

// With bKeepExisting a key that is already registered keeps its builder; without it the new
// builder is registered regardless.
void Register(const std::string& key, PrefabBuilder builder, bool bKeepExisting) {
  PrefabRegistry& r = PrefabRegistry::Instance();
  if (bKeepExisting && r.Contains(key)) return;
  r.Register(key, std::move(builder));
}

// Registers the table's pickups, then wraps the ammunition box. The flag governs the table only;
// the box is wrapped either way.
void RegisterAll(bool bKeepExisting) {
  for (const PickupLook& p : Pickups()) {
    Register(
        std::string("Item/") + p.name,
        [p](GameObject& root) {
          root.SetTag("Item");
          // The trigger is half as large again as the drawn box: ammunition of 0.3 by 0.2 by 0.2
          // gets 0.45 by 0.3 by 0.3.
          root.AddComponent<BoxCollider>(p.size * 1.5f)->SetIsTrigger(true);
          Material m;
          m.color = p.colour;
          // Raised by half its height so that the box rests on the origin: gold is 0.1 tall and
          // its centre sits at 0.05.
          root.AddComponent<MeshRenderer>(MeshData::Box(p.size, Vector3(0, p.size.y * 0.5f, 0)), m);
          root.AddComponent<DropItemManager>();
        },
        bKeepExisting);
  }
  // The map's ammunition box is built by the map pieces; it gets the pickup actor on top
  // (once, however often this runs).
  const PrefabBuilder* box = PrefabRegistry::Instance().Find("Item/Items_AmmoBox");
  // The builder is copied before the same key is registered again, since that may replace what the
  // pointer refers to. If the key is not there yet, base is empty and is skipped at build time.
  PrefabBuilder base = box != nullptr ? *box : PrefabBuilder();
  PrefabRegistry::Instance().Register("Item/Items_AmmoBox", [base](GameObject& root) {
    if (base) base(root);
    // A second run wraps the first wrapper. The inner one has then already added the actor, so
    // this test keeps the outer one from adding another.
    if (root.GetComponent<DropItemManager>() == nullptr) root.AddComponent<DropItemManager>();
  });
}

}  // namespace

// Registers the table again even where keys exist.
void RegisterDropPrefabs() { RegisterAll(false); }
// Fills in only the absent pickups, so builders registered earlier stay in use.
void RegisterMissingDropPrefabs() { RegisterAll(true); }

}  // namespace gw::content
