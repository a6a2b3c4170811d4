/*
 * Turns a joint's sorted keys into its pose at a given time. Both samplers place the time with
 * Locate, then return one key's pose as it is or blend its two neighbours. One converts Euler
 * angles and slerps on every call; the other reads the quaternions and arc values that
 * PrepareTrack worked out beforehand. The prepared path repeats glm::slerp's arithmetic, so the
 * two must change together to keep giving equal poses.
 */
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

namespace {

// Where a time falls among a track's keys: on key i itself (at or beyond either end),
// or f of the way from key i - 1 to key i.
struct KeySpot {
  std::size_t i = 0;
  float f = 0.0f;
  bool onKey = true;
};

KeySpot Locate(const std::vector<PoseKey>& keys, float time) {
  if (time <= keys.front().time || keys.size() == 1) return {0, 0.0f, true};
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f, true};
  // The end checks above leave only times strictly inside the track, so both i - 1 and i are valid
  // keys. With keys at 0, 1 and 3 seconds and time 2, i is 2 and f is (2 - 1) / 2 = 0.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PoseKey& k) { return t < k.time; });
  const auto i = static_cast<std::size_t>(next - keys.begin());
  const float span = keys[i].time - keys[i - 1].time;
  return {i, span > 0.0f ? (time - keys[i - 1].time) / span : 0.0f, false};
}

}  // namespace

JointPose SampleTrack(const JointTrack& track, float time) {
  JointPose pose;
  const auto& keys = track.keys;
  if (keys.empty()) return pose;
  const KeySpot at = Locate(keys, time);
  if (at.onKey) {
    pose.rotation = EulerToQuaternion(keys[at.i].rotation);
    pose.offset = keys[at.i].offset;
    return pose;
  }
  const PoseKey& a = keys[at.i - 1];
  const PoseKey& b = keys[at.i];
  pose.rotation = glm::slerp(EulerToQuaternion(a.rotation), EulerToQuaternion(b.rotation), at.f);
  pose.offset = glm::mix(a.offset, b.offset, at.f);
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
    // q and -q are the same rotation; flipping the later key makes the blend take the shorter arc.
    if (cosTheta < 0.0f) {
      span.to = -span.to;
      cosTheta = -cosTheta;
    }
    // Nearly equal keys have a sine close to zero, which the slerp would divide by.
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
  // Data prepared from a different number of keys would be indexed out of step, so the plain
  // sampler takes over.
  if (keys.empty() || prepared.rotations.size() != keys.size()) return SampleTrack(track, time);
  const std::vector<Quaternion>& rot = prepared.rotations;
  const KeySpot at = Locate(keys, time);
  if (at.onKey) {
    pose.rotation = rot[at.i];
    pose.offset = keys[at.i].offset;
    return pose;
  }
  const float f = at.f;
  const Quaternion& x = rot[at.i - 1];
  const PreparedTrack::Span& s = prepared.spans[at.i - 1];
  if (s.linear) {
    pose.rotation = Quaternion(glm::mix(x.w, s.to.w, f), glm::mix(x.x, s.to.x, f), glm::mix(x.y, s.to.y, f),
                               glm::mix(x.z, s.to.z, f));
  } else {
    pose.rotation = (std::sin((1.0f - f) * s.angle) * x + std::sin(f * s.angle) * s.to) / s.sinAngle;
  }
  pose.offset = glm::mix(keys[at.i - 1].offset, keys[at.i].offset, f);
  return pose;
}

}  // namespace gw
