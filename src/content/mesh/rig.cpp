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

Pose BlendPoses(const Pose& from, const Pose& to, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  Pose out;
  const size_t n = std::max(from.joints.size(), to.joints.size());
  out.joints.resize(n);
  for (size_t i = 0; i < n; ++i) {
    JointPose a = i < from.joints.size() ? from.joints[i] : JointPose{};
    JointPose b = i < to.joints.size() ? to.joints[i] : JointPose{};
    out.joints[i].rotation = glm::slerp(a.rotation, b.rotation, weight);
    out.joints[i].offset = glm::mix(a.offset, b.offset, weight);
  }
  return out;
}

namespace {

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

glm::quat AxisAngle(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

const glm::vec3 kPitch(1, 0, 0);  // swings a limb forward/back
const glm::vec3 kYaw(0, 1, 0);
const glm::vec3 kRoll(0, 0, 1);

}  // namespace

Motion MotionOf(std::string_view s) {
  // Order matters: "Zombie_Walk_Eat" eats, "Run_Shoot" shoots.
  if (Contains(s, "die") || Contains(s, "death") || Contains(s, "dead")) return Motion::e_DIE;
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

Rig MakeHumanoidRig(const BodyShape& b) {
  const float legLen = b.height * 0.47f;
  const float torso = b.height * 0.3f;
  const float armLen = b.height * 0.38f;
  Rig rig;
  const int hips = rig.Add("Hips", -1, {0.0f, legLen, 0.0f});
  const int spine = rig.Add("Spine", hips, {0.0f, torso * 0.45f, 0.0f});
  rig.Add("Head", spine, {0.0f, torso * 0.6f, 0.0f});
  const int armL = rig.Add("ArmL", spine, {-b.shoulder - b.limb, torso * 0.5f, 0.0f});
  rig.Add("ForearmL", armL, {0.0f, -armLen * 0.5f, 0.0f});
  const int armR = rig.Add("ArmR", spine, {b.shoulder + b.limb, torso * 0.5f, 0.0f});
  rig.Add("ForearmR", armR, {0.0f, -armLen * 0.5f, 0.0f});
  const int legL = rig.Add("LegL", hips, {-b.shoulder * 0.5f, 0.0f, 0.0f});
  rig.Add("ShinL", legL, {0.0f, -legLen * 0.5f, 0.0f});
  const int legR = rig.Add("LegR", hips, {b.shoulder * 0.5f, 0.0f, 0.0f});
  rig.Add("ShinR", legR, {0.0f, -legLen * 0.5f, 0.0f});
  return rig;
}

Pose HumanoidPose(const Rig& rig, Motion motion, float t) {
  Pose pose;
  pose.joints.resize(rig.joints.size());
  auto set = [&](const char* name, const glm::quat& q) {
    const int i = rig.Find(name);
    if (i >= 0) pose.joints[static_cast<size_t>(i)].rotation = q;
  };
  auto shift = [&](const char* name, const glm::vec3& d) {
    const int i = rig.Find(name);
    if (i >= 0) pose.joints[static_cast<size_t>(i)].offset = d;
  };
  const float cycle = t - std::floor(t);
  const float s = std::sin(cycle * 6.2831853f);
  const float c = std::cos(cycle * 6.2831853f);
  switch (motion) {
    case Motion::e_IDLE:
      set("Spine", AxisAngle(2.0f * s, kPitch));
      set("ArmL", AxisAngle(4.0f + 2.0f * s, kRoll));
      set("ArmR", AxisAngle(-4.0f - 2.0f * s, kRoll));
      break;
    case Motion::e_WALK:
    case Motion::e_RUN: {
      const float swing = motion == Motion::e_RUN ? 45.0f : 28.0f;
      set("LegL", AxisAngle(swing * s, kPitch));
      set("LegR", AxisAngle(-swing * s, kPitch));
      set("ShinL", AxisAngle(std::max(0.0f, -swing * c), kPitch));
      set("ShinR", AxisAngle(std::max(0.0f, swing * c), kPitch));
      set("ArmL", AxisAngle(-swing * 0.8f * s, kPitch));
      set("ArmR", AxisAngle(swing * 0.8f * s, kPitch));
      set("Spine", AxisAngle(motion == Motion::e_RUN ? 12.0f : 4.0f, kPitch));
      shift("Hips", {0.0f, 0.03f * std::fabs(s), 0.0f});
      break;
    }
    case Motion::e_ATTACK:
    case Motion::e_EAT: {
      // Both arms reach forward; attacks lunge, feeding bows to the ground.
      const float reach = motion == Motion::e_ATTACK ? -80.0f - 20.0f * s : -60.0f;
      set("ArmL", AxisAngle(reach, kPitch));
      set("ArmR", AxisAngle(reach, kPitch));
      set("Spine", AxisAngle(motion == Motion::e_EAT ? 50.0f + 5.0f * s : 15.0f + 10.0f * s, kPitch));
      if (motion == Motion::e_EAT) shift("Hips", {0.0f, -0.35f, 0.0f});
      break;
    }
    case Motion::e_PUNCH:
      set("ArmR", AxisAngle(-90.0f * std::max(0.0f, s), kPitch));
      set("ArmL", AxisAngle(-40.0f, kPitch));
      set("Spine", AxisAngle(-20.0f * s, kYaw));
      break;
    case Motion::e_SHOOT:
      set("ArmR", AxisAngle(-85.0f - 4.0f * std::max(0.0f, s), kPitch));
      set("ArmL", AxisAngle(-70.0f, kPitch) * AxisAngle(-25.0f, kYaw));
      break;
    case Motion::e_THROW:
      set("ArmR", AxisAngle(-200.0f * cycle + 60.0f, kPitch));
      set("Spine", AxisAngle(-10.0f + 20.0f * cycle, kPitch));
      break;
    case Motion::e_HOWL:
      set("Spine", AxisAngle(-20.0f, kPitch));
      set("Head", AxisAngle(-35.0f + 5.0f * s, kPitch));
      set("ArmL", AxisAngle(30.0f, kRoll));
      set("ArmR", AxisAngle(-30.0f, kRoll));
      break;
    case Motion::e_DIE: {
      // Falls backward over the first 60 % of the state and lies still.
      const float k = std::clamp(t / 0.6f, 0.0f, 1.0f);
      set("Hips", AxisAngle(-88.0f * k, kPitch));
      shift("Hips", {0.0f, -0.75f * k, -0.4f * k});
      set("ArmL", AxisAngle(-30.0f * k, kRoll));
      set("ArmR", AxisAngle(30.0f * k, kRoll));
      break;
    }
  }
  return pose;
}

}  // namespace gw::content
