#pragma once
// Jointed box rigs and their poses. A rig is a tree of joints, each with a pivot
// relative to its parent; a pose turns (and may shift) each joint. Mesh vertices
// bound to a joint are laid out relative to that joint's pivot, so the joint's
// matrix carries them to model space.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gw::content {

// The most joints one draw can carry (the shader's joint array).
inline constexpr int kMaxJoints = 16;

struct Joint {
  std::string name;
  int parent = -1;        // -1 for the root; parents always come first
  glm::vec3 pivot{0.0f};  // offset from the parent's pivot at rest
};

struct Rig {
  std::vector<Joint> joints;

  int Find(std::string_view name) const;  // -1 when absent
  int Add(std::string name, int parent, const glm::vec3& pivot);
  int Count() const { return static_cast<int>(joints.size()); }
};

struct JointPose {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 offset{0.0f};
};

struct Pose {
  std::vector<JointPose> joints;  // one per rig joint; missing entries stay at rest
};

// Model-space matrix of each joint for the pose (rest pose for missing entries).
std::vector<glm::mat4> JointMatrices(const Rig& rig, const Pose& pose);

// What a named animation state shows: the game names its states freely
// ("Zombie_Walk", "Attack_03", "Run"), so the model exporter sorts them by it.
enum class Motion { e_IDLE, e_WALK, e_RUN, e_ATTACK, e_PUNCH, e_SHOOT, e_DIE, e_HOWL, e_EAT, e_THROW };
Motion MotionOf(std::string_view stateName);

}  // namespace gw::content
