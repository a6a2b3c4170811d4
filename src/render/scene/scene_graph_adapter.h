#pragma once
// Turns an engine world into a RenderScene each frame: every enabled mesh
// renderer on an active object becomes an item (at its object's world
// transform, in its material colour, on its object's layer) and every enabled
// camera a camera. Engine meshes are converted once and kept while anyone
// still holds them; a mesh nobody holds any more is handed back through
// TakeRetired so the renderer can free its GPU copy first.
#include "content/mesh/engine_mesh.h"
#include "render/scene/render_scene.h"
#include "render/scene/scene_dressing.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gw {
class World;
struct MeshData;
}  // namespace gw

namespace gw::render {

class SceneGraphAdapter {
 public:
  void Collect(World& world, RenderScene& out);
  // Models whose engine mesh is gone; free their GPU copies, then drop them.
  std::vector<std::unique_ptr<Model>> TakeRetired();
  size_t CachedMeshes() const { return m_Meshes.size(); }
  const SceneDresser& Dresser() const { return m_Dresser; }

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
  SceneDresser m_Dresser;
  std::map<const ::gw::MeshData*, Entry> m_Meshes;
  std::vector<std::unique_ptr<Model>> m_Retired;
  int m_nFrame = 0;
};

}  // namespace gw::render
