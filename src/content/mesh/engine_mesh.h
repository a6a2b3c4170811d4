#pragma once
// The procedural models as engine meshes, whole in their rest pose for a
// MeshRenderer.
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

}  // namespace gw::content
