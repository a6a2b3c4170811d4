/*
 * Fills the component registry with one factory per engine component type that a scene file may
 * name. Each factory first rejects unknown attributes, then adds its component to the object,
 * using a default for what is absent. A bad value throws SceneError with the element's file and
 * line, and it surfaces while the scene is being built, not when the file is parsed or its names
 * are validated.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_element.h"

namespace gw {

namespace {

// Callers list these three names in their own AllowOnly call; a setting added here must be added
// to each of those lists too, or a file using it is refused.
void ColliderCommon(Collider& c, const SceneElement& e) {
  c.SetIsTrigger(e.GetBool("trigger", false));
  c.SetCenter(e.GetVector3("center", Vector3(0.0f)));
  c.SetEnabled(e.GetBool("enabled", true));
}

// Absent or blank gives the default Color, opaque white. Three numbers get alpha 1, so "1 0 0"
// becomes {1, 0, 0, 1}; one, two or five numbers fail.
Color ParseColor(const SceneElement& e, std::string_view name) {
  const std::vector<float> v = e.GetFloats(name);
  if (v.empty()) return Color{};
  if (v.size() != 3 && v.size() != 4) e.Fail("attribute '" + std::string(name) + "' must be 3 or 4 numbers (r g b [a])");
  return Color{v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

}  // namespace

// The engine's own component types for scene files; see docs/scene-format.md.
SceneComponentRegistry::SceneComponentRegistry() {
  // Registers on this object directly: calling Instance() here would re-enter the initialisation
  // of the static that this constructor is still part of.
  Register("BoxCollider", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"size", "trigger", "center", "enabled"});
    auto* c = o.AddComponent<BoxCollider>(e.GetVector3("size", Vector3(1.0f)));
    ColliderCommon(*c, e);
  });
  Register("SphereCollider", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"radius", "trigger", "center", "enabled"});
    auto* c = o.AddComponent<SphereCollider>(e.GetFloat("radius", 0.5f));
    ColliderCommon(*c, e);
  });
  Register("CapsuleCollider", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"radius", "height", "direction", "trigger", "center", "enabled"});
    const int direction = e.GetInt("direction", 1);
    // Checked before AddComponent, so an out-of-range direction never reaches the collider.
    if (direction < 0 || direction > 2) e.Fail("attribute 'direction' must be 0, 1 or 2");
    auto* c = o.AddComponent<CapsuleCollider>(e.GetFloat("radius", 0.5f), e.GetFloat("height", 2.0f), direction);
    ColliderCommon(*c, e);
  });
  Register("Rigidbody", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"mass", "kinematic", "gravity", "linearFactor", "angularFactor"});
    auto* rb = o.AddComponent<Rigidbody>();
    const float mass = e.GetFloat("mass", 1.0f);
    if (!(mass > 0.0f)) e.Fail("attribute 'mass' must be above 0");
    rb->SetMass(mass);
    rb->SetIsKinematic(e.GetBool("kinematic", false));
    rb->SetUseGravity(e.GetBool("gravity", true));
    rb->SetLinearFactor(e.GetVector3("linearFactor", Vector3(1.0f)));
    rb->SetAngularFactor(e.GetVector3("angularFactor", Vector3(1.0f)));
  });
  Register("Camera", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"fov", "near", "far", "orthographic", "size", "depth", "enabled", "cull", "rect"});
    auto* c = o.AddComponent<Camera>();
    c->SetFieldOfView(e.GetFloat("fov", 60.0f));
    c->SetClipPlanes(e.GetFloat("near", 0.3f), e.GetFloat("far", 1000.0f));
    c->SetOrthographic(e.GetBool("orthographic", false));
    c->SetOrthographicSize(e.GetFloat("size", 5.0f));
    c->SetDepth(e.GetFloat("depth", 0.0f));
    c->SetEnabled(e.GetBool("enabled", true));
    // Set on request only, so without 'cull' the camera keeps its own distances; the 0 fallback is
    // never used.
    if (e.Has("cull")) c->SetAllLayerCullDistances(e.GetFloat("cull", 0.0f));
    if (e.Has("rect")) {
      const std::vector<float> r = e.GetFloats("rect");
      // A present but blank rect gives an empty list and fails here, before r[0] to r[3] are read.
      if (r.size() != 4) e.Fail("attribute 'rect' must be four numbers (x y width height)");
      c->SetRect(ViewportRect{r[0], r[1], r[2], r[3]});
    }
  });
  Register("MeshRenderer", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"shape", "size", "center", "color", "texture"});
    const std::string shape = e.GetString("shape", "box");
    if (shape != "box") e.Fail("attribute 'shape' must be 'box' (other meshes come from prefabs)");
    Material m;
    m.color = ParseColor(e, "color");
    m.texture = e.GetString("texture");
    // Size and centre are baked into the vertices: size "2 1 1" at the default centre spans x from
    // -1 to 1.
    o.AddComponent<MeshRenderer>(MeshData::Box(e.GetVector3("size", Vector3(1.0f)), e.GetVector3("center", Vector3(0.0f))),
                                 m);
  });
  Register("AudioSource", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"clip", "loop", "volume", "spatialBlend", "playOnAwake"});
    auto* s = o.AddComponent<AudioSource>();
    if (e.Has("clip")) s->SetClip(AudioClip::Load(e.GetString("clip")));
    s->SetLoop(e.GetBool("loop", false));
    s->SetVolume(e.GetFloat("volume", 1.0f));
    s->SetSpatialBlend(e.GetFloat("spatialBlend", 0.0f));
    s->SetPlayOnAwake(e.GetBool("playOnAwake", false));
  });
}

}  // namespace gw
