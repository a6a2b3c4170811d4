#include "content/mesh/engine_mesh.h"

#include "platform/scene/mesh_renderer.h"

#include <cstdint>

namespace gw::content {

std::shared_ptr<::gw::MeshData> ToEngineMesh(const Model& model) {
  auto out = std::make_shared<::gw::MeshData>();
  const std::vector<glm::vec3> rest = RestPositions(model);
  const std::vector<glm::mat4> joints = JointMatrices(model.rig, Pose{});
  out->vertices = rest;
  out->normals.reserve(rest.size());
  out->colors.reserve(rest.size());
  for (const MeshVertex& v : model.mesh.vertices) {
    const auto j = static_cast<size_t>(v.joint + 0.5f);
    const glm::mat4& m = j < joints.size() ? joints[j] : joints.front();
    out->normals.push_back(glm::normalize(glm::mat3(m) * v.normal));
    out->colors.push_back(Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a});
  }
  out->indices = model.mesh.indices;
  return out;
}

std::vector<JointPart> SplitByJoint(const Model& model) {
  std::vector<JointPart> parts(model.rig.joints.size());
  std::vector<std::vector<std::uint32_t>> remap(parts.size());
  for (size_t j = 0; j < parts.size(); ++j) {
    parts[j].name = model.rig.joints[j].name;
    parts[j].parent = model.rig.joints[j].parent;
    parts[j].localPosition = model.rig.joints[j].pivot;
    remap[j].assign(model.mesh.vertices.size(), UINT32_MAX);
  }
  // Triangles go to the joint of their first vertex: a box never spans two joints.
  for (size_t t = 0; t + 2 < model.mesh.indices.size(); t += 3) {
    const auto j = static_cast<size_t>(model.mesh.vertices[model.mesh.indices[t]].joint + 0.5f);
    if (j >= parts.size()) continue;
    if (!parts[j].mesh) parts[j].mesh = std::make_shared<::gw::MeshData>();
    ::gw::MeshData& m = *parts[j].mesh;
    for (size_t k = 0; k < 3; ++k) {
      const std::uint32_t src = model.mesh.indices[t + k];
      std::uint32_t& dst = remap[j][src];
      if (dst == UINT32_MAX) {
        const MeshVertex& v = model.mesh.vertices[src];
        dst = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back(v.position);
        m.normals.push_back(v.normal);
        m.colors.push_back(Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a});
      }
      m.indices.push_back(dst);
    }
  }
  return parts;
}

}  // namespace gw::content
