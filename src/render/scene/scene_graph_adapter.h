#pragma once
// Turns an engine world into a RenderScene each frame: every enabled mesh
// renderer on an active object becomes an item (at its object's world
// transform, in its material colour, on its object's layer) and every enabled
// camera a camera. Engine meshes are converted once and kept while anyone
// still holds them; a mesh nobody holds any more is handed back through
// TakeRetired so the renderer can free its GPU copy first. A zombie whose
// hit points dropped since the last frame is drawn flashing white for a moment
// (read only: the adapter never touches the game's state).
#include "content/mesh/engine_mesh.h"
#include "render/scene/render_scene.h"
#include "render/scene/scene_dressing.h"

#include "platform/core/object_ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gw {
class World;
class ZombieManager;
struct MeshData;
}  // namespace gw

namespace gw::render {

// Leaves out the interface's own camera where a perspective view lies under it
// (Collect does this for every frame).
void DropInterfaceCamerasOverAView(std::vector<RenderCamera>& cameras);

class SceneGraphAdapter {
 public:
  void Collect(World& world, RenderScene& out);
  // Models whose engine mesh is gone; free their GPU copies, then drop them.
  std::vector<std::unique_ptr<Model>> TakeRetired();
  size_t CachedMeshes() const { return m_Meshes.size(); }
  // How long a hit zombie flashes white, in seconds.
  static constexpr float kHitFlashTime = 0.1f;
  const SceneDresser& Dresser() const { return m_Dresser; }
  SceneDresser& Dresser() { return m_Dresser; }
  // Builds ahead the dressing of a scene not yet loaded (SceneDresser::Prepare);
  // returns the models built, for the renderer to upload ahead.
  std::vector<const Model*> Prepare(const std::string& scene, const std::string& file, bool night, int budget) {
    return m_Dresser.Prepare(scene, file, night, budget, m_Retired);
  }

  // An engine mesh as a renderer model (one joint; flat normals made up when the
  // mesh has none; white where it has no colours).
  static std::unique_ptr<Model> ConvertMesh(const ::gw::MeshData& mesh);

 private:
  struct Entry {
    std::weak_ptr<const ::gw::MeshData> source;
    std::unique_ptr<Model> model;  // the mesh itself, when the dressing does not replace it
    Dressing dressing;
    float born = 0.0f;             // when it was first seen (effects grow and fade with age)
  };
  // A zombie's hit points as last seen, and when they last dropped.
  struct HitWatch {
    Ref<::gw::ZombieManager> zombie;
    float hp = 0.0f;
    float hitAt = -1.0f;
    int seenFrame = -1;
  };
  // True while the figure `root` belongs to flashes from a hit.
  bool Flashing(const GameObject& root, float now);
  // Seconds since the figure `root` belongs to was last hit; negative when never.
  float SinceHit(const GameObject& root, float now);
  // A figure's skinned body or held gun from its model file; false when it is not drawn.
  bool AddFromModel(const GameObject& object, const Dressing& dressing, RenderScene& out, size_t& item);
  // A figure model posed once a frame, for its body and its gun alike.
  struct FramePose {
    int frame = -1;
    glm::mat4 world{1.0f};
    std::vector<glm::mat4> palette, nodes;
  };
  const FramePose& PoseOf(const LoadedModel& model, const Transform& humanoid);

  SceneDresser m_Dresser;
  std::map<const GameObject*, HitWatch> m_Hits;
  std::map<const Transform*, FramePose> m_Poses;
  std::map<const ::gw::MeshData*, Entry> m_Meshes;
  std::vector<std::unique_ptr<Model>> m_Retired;
  int m_nFrame = 0;
};

}  // namespace gw::render
