// One-shot effects: small coloured boxes that hang about briefly and remove themselves.

#include <vector>

#include "content/effect_lifetime.h"
#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw::content {

namespace {
// One row of the effect table, from which both the key list and the prefabs are made.
struct EffectLook {
  const char* key;
  Vector3 size;
  Color colour;
  float fLifeTime;  // 0: lives as long as what it is attached to
};

const std::vector<EffectLook>& Effects() {
  static const std::vector<EffectLook> effects = {
      {"Effect/SmokePuff", {1.2f, 1.0f, 1.2f}, {0.6f, 0.6f, 0.6f, 0.6f}, 2.0f},
      {"Effect/BlindPosion_Green", {2.5f, 1.5f, 2.5f}, {0.3f, 0.9f, 0.2f, 0.5f}, 3.0f},
      {"Effect/CFXM3_Hit_Misc_Blood_Gravity", {0.4f, 0.4f, 0.4f}, {0.7f, 0.0f, 0.0f, 0.9f}, 0.8f},
      {"Effect/Hit_01", {0.2f, 0.2f, 0.2f}, {1.0f, 0.9f, 0.5f, 0.9f}, 0.3f},
      {"Effect/BombExplosion", {5.0f, 4.0f, 5.0f}, {1.0f, 0.5f, 0.1f, 0.7f}, 1.5f},
      {"Effect/GunFire", {0.25f, 0.25f, 0.4f}, {1.0f, 0.8f, 0.3f, 0.9f}, 0.08f},
      {"Effect/GunFire_01", {0.15f, 0.15f, 0.25f}, {1.0f, 0.95f, 0.6f, 0.9f}, 0.06f},
      {"Effect/GunFire_Shotgun", {0.4f, 0.4f, 0.5f}, {1.0f, 0.7f, 0.2f, 0.9f}, 0.1f},
      {"Effect/vulcan_muzzle", {0.5f, 0.5f, 0.5f}, {0.4f, 0.8f, 1.0f, 0.5f}, 0.0f},
      {"Effect/CFXM_GroundHit", {1.0f, 0.3f, 1.0f}, {0.6f, 0.5f, 0.4f, 0.8f}, 1.0f},
  };
  return effects;
}
}  // namespace

// Derived from the table on the first call, in table order, so a new row shows up here and in the
// registration without further edits. The reference stays valid for the rest of the program.
const std::vector<std::string>& EffectKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const EffectLook& e : Effects()) k.emplace_back(e.key);
    return k;
  }();
  return keys;
}

void RegisterEffectPrefabs() {
  for (const EffectLook& e : Effects()) {
    // The row is captured by value, so the builder does not depend on the loop variable.
    AddPrefab(e.key, [e](GameObject& root) {
      Material m;
      m.color = e.colour;
      // Lifted by half its height to stand on the origin: the smoke puff is 1.0 tall and centred
      // at 0.5.
      root.AddComponent<MeshRenderer>(MeshData::Box(e.size, Vector3(0, e.size.y * 0.5f, 0)), m);
      // The row with lifetime 0 gets the component too, but its Update returns at once and never
      // destroys the object.
      root.AddComponent<EffectLifetime>(e.fLifeTime);
    });
  }
}

}  // namespace gw::content
