#include "platform/anim/animation_state.h"

#include <algorithm>

#include "platform/math/euler.h"

namespace gw {

const AnimationState* AnimatorController::Find(std::string_view name) const {
  for (const AnimationState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

JointPose SampleTrack(const JointTrack& track, float time, const std::vector<Quaternion>* rotations) {
  JointPose pose;
  const auto& keys = track.keys;
  if (keys.empty()) return pose;
  std::vector<Quaternion> converted;
  if (rotations == nullptr || rotations->size() != keys.size()) {
    for (const PoseKey& k : keys) converted.push_back(EulerToQuaternion(k.rotation));
    rotations = &converted;
  }
  const std::vector<Quaternion>& rot = *rotations;
  if (time <= keys.front().time || keys.size() == 1) {
    pose.rotation = rot.front();
    pose.offset = keys.front().offset;
    return pose;
  }
  if (time >= keys.back().time) {
    pose.rotation = rot.back();
    pose.offset = keys.back().offset;
    return pose;
  }
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PoseKey& k) { return t < k.time; });
  const auto i = static_cast<std::size_t>(next - keys.begin());
  const PoseKey& a = keys[i - 1];
  const PoseKey& b = keys[i];
  const float span = b.time - a.time;
  const float f = span > 0.0f ? (time - a.time) / span : 0.0f;
  pose.rotation = glm::slerp(rot[i - 1], rot[i], f);
  pose.offset = glm::mix(a.offset, b.offset, f);
  return pose;
}

}  // namespace gw
