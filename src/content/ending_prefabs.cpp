// The ending's pieces: the airport runway and the survivors' aeroplane.

#include <string>

#include "content/box_rig.h"
#include "content/prefabs.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw::content {

namespace {

// The aeroplane covers t²/2 units in t seconds: 98 by lift-off at 14 s, 180 when the
// screen starts to fade at 19 s. The runway is long enough that it is still under the
// wheels while the picture is visible.
constexpr float kRunwayLength = 420.0f;
constexpr float kRunwayWidth = 24.0f;

void BuildRunway(GameObject& root) {
  Material tarmac;
  tarmac.color = Color{0.22f, 0.22f, 0.24f, 1.0f};
  root.AddComponent<MeshRenderer>(
      MeshData::Box(Vector3(kRunwayWidth, 0.1f, kRunwayLength), Vector3(0.0f, 0.05f, kRunwayLength * 0.5f - 20.0f)), tarmac);
  const Color paint{0.92f, 0.92f, 0.88f, 1.0f};
  // Centre-line dashes every 20 units and the two edge lines.
  for (int i = 0; i < static_cast<int>(kRunwayLength / 20.0f) - 1; ++i) {
    AddJoint(root, "Dash" + std::to_string(i), Vector3(0.0f, 0.11f, -10.0f + 20.0f * static_cast<float>(i)),
             Vector3(0.6f, 0.02f, 9.0f), Vector3(0.0f), paint);
  }
  for (float x : {-kRunwayWidth * 0.5f + 0.6f, kRunwayWidth * 0.5f - 0.6f}) {
    AddJoint(root, x < 0 ? "EdgeL" : "EdgeR", Vector3(x, 0.11f, kRunwayLength * 0.5f - 20.0f),
             Vector3(0.4f, 0.02f, kRunwayLength), Vector3(0.0f), paint);
  }
  // The grass the runway lies in.
  AddJoint(root, "Grass", Vector3(0.0f, -0.05f, kRunwayLength * 0.5f - 20.0f),
           Vector3(kRunwayWidth * 12.0f, 0.05f, kRunwayLength * 1.6f), Vector3(0.0f),
           Color{0.3f, 0.4f, 0.24f, 1.0f});
}

// Nose towards +z (its forward direction); wings along x.
void BuildAirplane(GameObject& root) {
  const Color body{0.88f, 0.89f, 0.9f, 1.0f};
  const Color stripe{0.7f, 0.12f, 0.1f, 1.0f};
  const Color glass{0.2f, 0.28f, 0.36f, 1.0f};
  const Color tyre{0.08f, 0.08f, 0.08f, 1.0f};
  Material m;
  m.color = body;
  root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(3.2f, 3.2f, 26.0f), Vector3(0.0f, 3.2f, 0.0f)), m);
  AddJoint(root, "Stripe", Vector3(0.0f, 3.4f, 0.0f), Vector3(3.25f, 0.5f, 25.0f), Vector3(0.0f), stripe);
  AddJoint(root, "Cockpit", Vector3(0.0f, 4.2f, 12.5f), Vector3(2.4f, 0.9f, 1.6f), Vector3(0.0f), glass);
  AddJoint(root, "WingL", Vector3(-7.5f, 2.6f, 1.0f), Vector3(12.0f, 0.35f, 4.0f), Vector3(0.0f), body);
  AddJoint(root, "WingR", Vector3(7.5f, 2.6f, 1.0f), Vector3(12.0f, 0.35f, 4.0f), Vector3(0.0f), body);
  AddJoint(root, "EngineL", Vector3(-5.5f, 1.9f, 2.0f), Vector3(1.4f, 1.4f, 3.0f), Vector3(0.0f), body);
  AddJoint(root, "EngineR", Vector3(5.5f, 1.9f, 2.0f), Vector3(1.4f, 1.4f, 3.0f), Vector3(0.0f), body);
  AddJoint(root, "TailFin", Vector3(0.0f, 6.0f, -11.5f), Vector3(0.35f, 3.6f, 3.0f), Vector3(0.0f), stripe);
  AddJoint(root, "TailWing", Vector3(0.0f, 4.2f, -11.5f), Vector3(8.0f, 0.3f, 2.2f), Vector3(0.0f), body);
  AddJoint(root, "GearNose", Vector3(0.0f, 0.6f, 10.0f), Vector3(0.5f, 1.2f, 1.0f), Vector3(0.0f), tyre);
  AddJoint(root, "GearL", Vector3(-1.6f, 0.6f, 0.5f), Vector3(0.6f, 1.2f, 1.2f), Vector3(0.0f), tyre);
  AddJoint(root, "GearR", Vector3(1.6f, 0.6f, 0.5f), Vector3(0.6f, 1.2f, 1.2f), Vector3(0.0f), tyre);
  // The engines' roar while it taxis; the ending stops it at lift-off.
  auto* engine = root.AddComponent<AudioSource>();
  engine->SetClip(AudioClipRegistry::Instance().Find("Sound/plane_engine"));
  engine->SetLoop(true);
  engine->SetVolume(0.6f);
  engine->SetSpatialBlend(0.5f);
  engine->SetPlayOnAwake(true);
}

void AddMissing(const char* key, PrefabBuilder builder) {
  PrefabRegistry& r = PrefabRegistry::Instance();
  if (!r.Contains(key)) r.Register(key, std::move(builder));
}

}  // namespace

void RegisterMissingEndingPrefabs() {
  AddMissing("Map/Airport_Runway", BuildRunway);
  AddMissing("Vehicle/Airplane", BuildAirplane);
}
}  // namespace gw::content
