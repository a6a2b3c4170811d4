#include "platform/anim/animation_state.h"

#include <algorithm>
#include <cmath>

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

PreparedTrack PrepareTrack(const JointTrack& track) {
  PreparedTrack p;
  for (const PoseKey& k : track.keys) p.rotations.push_back(EulerToQuaternion(k.rotation));
  for (std::size_t i = 0; i + 1 < p.rotations.size(); ++i) {
    // The same steps as glm::slerp, up to the part that depends on the blend factor.
    const Quaternion& x = p.rotations[i];
    PreparedTrack::Span span;
    span.to = p.rotations[i + 1];
    float cosTheta = glm::dot(x, span.to);
    if (cosTheta < 0.0f) {
      span.to = -span.to;
      cosTheta = -cosTheta;
    }
    span.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!span.linear) {
      span.angle = std::acos(cosTheta);
      span.sinAngle = std::sin(span.angle);
    }
    p.spans.push_back(span);
  }
  return p;
}

JointPose SampleTrack(const JointTrack& track, float time, const PreparedTrack& prepared) {
  JointPose pose;
  const auto& keys = track.keys;
  if (keys.empty() || prepared.rotations.size() != keys.size()) return SampleTrack(track, time);
  const std::vector<Quaternion>& rot = prepared.rotations;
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
  const Quaternion& x = rot[i - 1];
  const PreparedTrack::Span& s = prepared.spans[i - 1];
  if (s.linear) {
    pose.rotation = Quaternion(glm::mix(x.w, s.to.w, f), glm::mix(x.x, s.to.x, f), glm::mix(x.y, s.to.y, f),
                               glm::mix(x.z, s.to.z, f));
  } else {
    pose.rotation = (std::sin((1.0f - f) * s.angle) * x + std::sin(f * s.angle) * s.to) / s.sinAngle;
  }
  pose.offset = glm::mix(a.offset, b.offset, f);
  return pose;
}

}  // namespace gw
