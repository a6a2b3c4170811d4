#pragma once
// Low-poly mesh data, free of any GPU code, so the same generators can serve
// the headless build (bounds, attachment points) and the renderer.
// Vertices are in the game's left-handed, y-up space; each vertex is bound
// rigidly to one joint of its rig (joint 0 for unjointed meshes).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace gw::content {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 colour{1.0f};
  float joint = 0.0f;  // float so it goes to the GPU as a plain attribute
};

struct RigMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  bool Empty() const { return indices.empty(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  // Bounds of the vertices as laid out (rest pose), min and max corners.
  void Bounds(glm::vec3& lo, glm::vec3& hi) const;
};

// A stand-in of a jointed mesh for views where its detail cannot be seen (the
// shadow map, the minimap): one box per joint around that joint's vertices,
// in the colour most of them have. Empty when the mesh has at most one joint.
RigMesh CoarseRigMesh(const RigMesh& mesh, int jointCount);

// Appends flat-shaded primitives. Every face is wound so that the cross product
// of its first two edges points out of the solid.
class MeshBuilder {
 public:
  explicit MeshBuilder(RigMesh& target) : m_Mesh(target) {}

  // A box centred on `centre` with half sizes `half`, turned by `rotation`.
  void AddBox(const glm::vec3& centre, const glm::vec3& half, const glm::vec4& colour,
              int joint = 0, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  // A box whose faces narrow toward the top by `taper` (0 none, 1 to a point):
  // car cabins, roofs, a plane's nose.
  void AddTaperedBox(const glm::vec3& centre, const glm::vec3& half, float taper,
                     const glm::vec4& colour, int joint = 0);
  // A prism of `sides` faces along y from `base` up by `height` (bullets, wheels
  // turned on their side, barrels, capsule stand-ins).
  void AddPrism(const glm::vec3& base, float radius, float height, int sides,
                const glm::vec4& colour, int joint = 0,
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  // A low-poly sphere (octahedron split `detail` times).
  void AddSphere(const glm::vec3& centre, float radius, int detail, const glm::vec4& colour,
                 int joint = 0);
  // A flat quad facing up (+y) at height `y`, covering [x0,x1]×[z0,z1].
  void AddGroundQuad(float x0, float z0, float x1, float z1, float y, const glm::vec4& colour);
  // One flat triangle; the normal follows the winding.
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   const glm::vec4& colour, int joint = 0);

 private:
  void AddFace(const glm::vec3* corners, int count, const glm::vec4& colour, int joint);
  RigMesh& m_Mesh;
};

}  // namespace gw::content
