#pragma once
// What the renderer draws in one frame: a flat snapshot that the scene-graph
// adapter (or a test scene) fills. Positions and rotations are in the game's
// left-handed, y-up world; the renderer converts to OpenGL's clip space.
#include "content/mesh/engine_mesh.h"
#include "content/mesh/mesh_library.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace gw::render {

// The models themselves are made in the content layer (no GL there); the
// renderer draws them under the same names.
using content::CoarseRigMesh;
using content::Joint;
using content::JointMatrices;
using content::JointPose;
using content::kMaxJoints;
using content::MeshBuilder;
using content::MeshLibrary;
using content::MeshVertex;
using content::Model;
using content::Motion;
using content::MotionOf;
using content::Pose;
using content::RestPositions;
using content::Rig;
using content::RigMesh;
using content::ToEngineMesh;

struct RenderItem {
  const Model* model = nullptr;
  glm::mat4 world{1.0f};      // model space to world
  glm::vec4 colour{1.0f};     // material colour, multiplies the vertex colours
  int layer = 0;              // 0..31, for per-layer cull distances and camera masks
  int jointFirst = -1;        // first model-space joint matrix in RenderScene::jointPool
  int jointCount = 0;         // 0: rest pose
  bool castShadow = true;
  std::uint8_t flags = 0;     // kItem* below
};

// The player's own body: lit from behind by a rim so it stands out of a crowd.
inline constexpr std::uint8_t kItemRim = 1;
// Set by the renderer: stands between the camera and the player, drawn see-through.
inline constexpr std::uint8_t kItemFaded = 2;
// Drawn only by the minimap camera (flat marks of the neighbourhood).
inline constexpr std::uint8_t kItemMinimap = 4;
// A zombie just hit: drawn washed white for a moment.
inline constexpr std::uint8_t kItemHitFlash = 8;

// A light that falls off to nothing at `range` (street lamps, muzzle flashes).
struct PointLight {
  glm::vec3 position{0.0f};
  glm::vec3 colour{1.0f};
  float range = 8.0f;
};
inline constexpr int kMaxPointLights = 8;

inline constexpr int kLayerCount = 32;

struct RenderCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  std::array<float, kLayerCount> layerCull{};  // 0 means "use farClip"
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y (from bottom), width, height
  bool orthographic = false;
  float orthographicSize = 5.0f;               // half the view height in world units
  bool clearColour = true;                     // false: keeps what is behind (clears depth only)
  glm::vec4 background{0.2f, 0.22f, 0.25f, 1.0f};
  int depth = 0;                               // lower draws first
  std::uint32_t cullingMask = 0xffffffffu;
  bool fog = true;
  bool enabled = true;
  bool minimap = false;  // draws only the minimap marks
};

struct RenderEnvironment {
  glm::vec3 lightDirection = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));  // the way light travels
  glm::vec3 lightColour{1.0f, 0.96f, 0.9f};
  glm::vec3 ambient{0.38f, 0.4f, 0.45f};
  bool shadows = true;
  bool fog = true;
  glm::vec3 fogColour{0.55f, 0.58f, 0.62f};
  // Fog starts at this share of the main camera's largest cull distance and is
  // full at it, so objects fade out before the cull drops them.
  float fogStartShare = 0.55f;
  glm::vec3 tint{1.0f};       // multiplies the lit colour (night tint)
  glm::vec4 overlay{0.0f};    // full-screen colour over the world, alpha blended (day-over)
  // Share of the night glow of lit windows (0 by day, 1 at night); lamps and
  // beacons glow always.
  float windowGlow = 0.0f;
  // The player's position: buildings between it and the camera fade.
  bool hasFocus = false;
  glm::vec3 focus{0.0f};
};

struct RenderScene {
  std::vector<RenderItem> items;
  std::vector<glm::mat4> jointPool;
  std::vector<RenderCamera> cameras;
  std::vector<PointLight> lights;  // the nearest kMaxPointLights to the main camera's focus are used
  RenderEnvironment environment;

  void Clear() {
    items.clear();
    jointPool.clear();
    cameras.clear();
    lights.clear();
  }
  // Adds an item posed with model-space joint matrices; returns its index.
  size_t AddPosed(const Model* model, const glm::mat4& world, const std::vector<glm::mat4>& joints,
                  const glm::vec4& colour = glm::vec4(1.0f), int layer = 0);
  size_t Add(const Model* model, const glm::mat4& world, const glm::vec4& colour = glm::vec4(1.0f),
             int layer = 0);
};

// World matrix from a position, rotation and scale in the game's frame.
glm::mat4 WorldMatrix(const glm::vec3& position, const glm::quat& rotation,
                      const glm::vec3& scale = glm::vec3(1.0f));

}  // namespace gw::render
