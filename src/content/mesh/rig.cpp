/*
 * Keeps a rig's joints in one flat list, turns a pose into a model-space matrix per joint, and
 * sorts animation state names into motions. JointMatrices makes a single forward pass that reuses
 * the parent's finished matrix, so a joint has to be added after its parent.
 */
#include "content/mesh/rig.h"

#include <algorithm>
#include <cmath>

namespace gw::content {

int Rig::Find(std::string_view name) const {
  for (size_t i = 0; i < joints.size(); ++i) {
    if (joints[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The returned index is what a child joint passes as its parent. Names are not checked for
// duplicates; Find returns the first match.
int Rig::Add(std::string name, int parent, const glm::vec3& pivot) {
  joints.push_back(Joint{std::move(name), parent, pivot});
  return Count() - 1;
}

std::vector<glm::mat4> JointMatrices(const Rig& rig, const Pose& pose) {
  std::vector<glm::mat4> out(rig.joints.size(), glm::mat4(1.0f));
  for (size_t i = 0; i < rig.joints.size(); ++i) {
    const Joint& j = rig.joints[i];
    JointPose jp;
    if (i < pose.joints.size()) jp = pose.joints[i];
    // The rotation applies before the translation, so a joint turns about its own pivot and
    // carries its children along.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), j.pivot + jp.offset) * glm::mat4_cast(jp.rotation);
    // Parents come first; a bad parent index is treated as the root.
    if (j.parent >= 0 && static_cast<size_t>(j.parent) < i) {
      out[i] = out[static_cast<size_t>(j.parent)] * local;
    } else {
      out[i] = local;
    }
  }
  return out;
}

namespace {

// Only the haystack is lowered, so the needle must be given in lower case.
bool Contains(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return false;
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < needle.size(); ++k) {
      char a = haystack[i + k];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (a != needle[k]) {
        same = false;
        break;
      }
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

Motion MotionOf(std::string_view s) {
  // Order matters: "Zombie_Walk_Eat" eats, "Run_Shoot" shoots.
  if (Contains(s, "die") || Contains(s, "death") || Contains(s, "dead")) return Motion::e_DIE;
  // "death" contains "eat", so this test has to stay below the one for dying.
  if (Contains(s, "eat") || Contains(s, "feed")) return Motion::e_EAT;
  if (Contains(s, "howl") || Contains(s, "scream") || Contains(s, "roar")) return Motion::e_HOWL;
  if (Contains(s, "throw") || Contains(s, "grenade")) return Motion::e_THROW;
  if (Contains(s, "punch")) return Motion::e_PUNCH;
  if (Contains(s, "shoot") || Contains(s, "fire")) return Motion::e_SHOOT;
  if (Contains(s, "attack") || Contains(s, "lunge")) return Motion::e_ATTACK;
  if (Contains(s, "run")) return Motion::e_RUN;
  if (Contains(s, "walk") || Contains(s, "move")) return Motion::e_WALK;
  return Motion::e_IDLE;
}

}  // namespace gw::content
