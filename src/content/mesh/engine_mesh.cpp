/*
 * Turns a procedural model into one static engine mesh: rest-pose positions, normals turned by
 * each vertex's joint matrix, colours and the unchanged indices.
 */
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
    // Adding 0.5 before truncation rounds the float joint number to the nearest index; one past
    // the end falls back to joint 0.
    const auto j = static_cast<size_t>(v.joint + 0.5f);
    const glm::mat4& m = j < joints.size() ? joints[j] : joints.front();
    out->normals.push_back(glm::normalize(glm::mat3(m) * v.normal));
    out->colors.push_back(Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a});
  }
  out->indices = model.mesh.indices;
  return out;
}

}  // namespace gw::content
