#pragma once
// A model as its file holds it: a tree of nodes (a figure's joints and hand, a
// gun's grip and muzzle), one mesh in its bind pose whose vertices follow up to
// four joints each, colour variants of that mesh, and named animation clips.
// Plain data in the game's left-handed, y-up frame: the exporter fills it from
// the procedural kits, the glTF reader from a file.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw::render {

struct ModelNode {
  std::string name;
  int parent = -1;  // parents always come first; node 0 is the root
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Keys of one node: rotation and translation at each time (linear, rotations slerped).
struct ClipChannel {
  int node = -1;
  std::vector<float> times;
  std::vector<glm::quat> rotations;
  std::vector<glm::vec3> translations;
};

struct ModelClip {
  std::string name;  // the game's animation state it shows
  std::vector<ClipChannel> channels;
  float Length() const;
  const ClipChannel* Channel(int node) const;
};

struct ModelVariant {
  std::string name;               // "default", or a colour ("Blue", "Green", "Grey")
  std::vector<glm::vec4> colours;  // one per vertex
};

struct ModelSource {
  std::vector<ModelNode> nodes;
  std::vector<int> skinJoints;  // nodes that are joints, in skin order; empty: a rigid model
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::u8vec4> joints;  // indices into skinJoints (skinned models only)
  std::vector<glm::vec4> weights;
  std::vector<std::uint32_t> indices;
  std::vector<ModelVariant> variants;
  std::vector<ModelClip> clips;

  int FindNode(std::string_view name) const;  // -1 when absent
  const ModelClip* FindClip(std::string_view name) const;
  const ModelVariant* FindVariant(std::string_view name) const;
};

// Model-space matrix of every node in its rest pose.
std::vector<glm::mat4> RestMatrices(const ModelSource& model);
glm::mat4 NodeMatrix(const glm::vec3& translation, const glm::quat& rotation);

// The first difference between two models beyond `tolerance` (positions,
// weights, colours, keys), in words; empty when they agree.
std::string ModelDifference(const ModelSource& a, const ModelSource& b, float tolerance);

// Sample of a channel at `time` (clamped to its keys).
void SampleChannel(const ClipChannel& channel, float time, glm::quat& rotation, glm::vec3& translation);

}  // namespace gw::render
