#pragma once
// The procedural low-poly models of the game, by key. Every model is built on
// first use and kept; no files are read. Keys:
//   Bullet, Grenade, Pickup/Gold|Cash|Item|Weapon|AmmoBox
//   Car/<n>, Building/<n>, Wall, Ground, Exit, Runway, Aeroplane
//   Box, Capsule, Sphere        unit primitives (1 unit across)
#include "content/mesh/mesh_data.h"
#include "content/mesh/rig.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw::content {

struct Model {
  std::string key;
  RigMesh mesh;
  Rig rig;             // a single root joint for unjointed models
  // A sphere around the model in its rest pose, widened for jointed models so
  // any pose stays inside (used for culling and shadow fitting).
  glm::vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  // The rest-pose box (buildings that stand between the camera and the player fade).
  glm::vec3 boundsLo{0.0f}, boundsHi{0.0f};
  bool fadesWhenOccluding = false;
  // Flat models (ground, runway markings) cast no shadow: nothing lies under them.
  bool castsShadow = true;
};

// Vertex positions in model space for the rest pose (vertices are stored
// relative to their joint's pivot).
std::vector<glm::vec3> RestPositions(const Model& model);

class MeshLibrary {
 public:
  // The model for a key, built on first use; nullptr for a key no builder knows.
  const Model* Get(std::string_view key);
  // Every key a builder knows (numbered families listed with a few variants).
  static std::vector<std::string> KnownKeys();

 private:
  std::map<std::string, std::unique_ptr<Model>, std::less<>> m_Models;
};

}  // namespace gw::content
