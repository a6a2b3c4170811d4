#pragma once
// The procedural models as engine meshes: whole in their rest pose for a
// MeshRenderer, or split by joint for an object tree the Animator poses.
#include "content/mesh/mesh_library.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace gw {
struct MeshData;
}  // namespace gw

namespace gw::content {

// A procedural model as an engine mesh in its rest pose, so the procedural
// models can be handed to MeshRenderer components.
std::shared_ptr<::gw::MeshData> ToEngineMesh(const Model& model);

// One joint of a jointed model as an engine object would hold it: the joint's
// name (the child object the engine's Animator poses), its parent joint (-1 for
// the root), its pivot relative to the parent, and the vertices bound to it
// relative to that pivot (none when nothing is bound to the joint).
struct JointPart {
  std::string name;
  int parent = -1;
  glm::vec3 localPosition{0.0f};
  std::shared_ptr<::gw::MeshData> mesh;
};
// Splits a model by joint, so a prefab can build it as an object tree whose
// joints animate: every joint becomes a child object under its parent.
std::vector<JointPart> SplitByJoint(const Model& model);

}  // namespace gw::content
