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

JointPose SampleTrack(const JointTrack& track, float time) {
  JointPose pose;
  const auto& keys = track.keys;
  if (keys.empty()) return pose;
  if (time <= keys.front().time || keys.size() == 1) {
    pose.rotation = EulerToQuaternion(keys.front().rotation);
    pose.offset = keys.front().offset;
    return pose;
  }
  if (time >= keys.back().time) {
    pose.rotation = EulerToQuaternion(keys.back().rotation);
    pose.offset = keys.back().offset;
    return pose;
  }
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PoseKey& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 0.0f;
  pose.rotation = glm::slerp(EulerToQuaternion(prev->rotation), EulerToQuaternion(next->rotation), f);
  pose.offset = glm::mix(prev->offset, next->offset, f);
  return pose;
}

}  // namespace gw
