#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace gw {

// One key of a joint: at `time` seconds into the state the joint is turned by `rotation`
// (Euler degrees, relative to its rest pose) and moved by `offset` (local units).
struct PoseKey {
  float time = 0.0f;
  Vector3 rotation{0.0f};
  Vector3 offset{0.0f};
};

// The keys of one joint, a child object found by name below the animated object.
struct JointTrack {
  std::string joint;
  std::vector<PoseKey> keys;  // sorted by time
};

// A named animation: its length in seconds, whether it loops, and its joint keys.
struct AnimationState {
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::vector<JointTrack> tracks;
};

// The states an Animator can play, and which joints the upper-body layer drives.
struct AnimatorController {
  std::vector<AnimationState> states;
  std::vector<std::string> upperBodyJoints;
  std::string defaultState;  // played on the base layer when the controller is set

  const AnimationState* Find(std::string_view name) const;
};

// The pose of one joint, sampled from a state (linear between keys, rotations slerped).
struct JointPose {
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 offset{0.0f};
};
JointPose SampleTrack(const JointTrack& track, float time);

// A track made ready for sampling every frame: the keys' rotations as quaternions and,
// for each span between two keys, what the slerp along it needs, worked out once (the
// angle's arc cosine and sine). Sampling it gives exactly what SampleTrack gives.
struct PreparedTrack {
  struct Span {
    Quaternion to{1.0f, 0.0f, 0.0f, 0.0f};  // the later key, on the near side of the sphere
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool linear = true;  // keys this close are mixed linearly
  };
  std::vector<Quaternion> rotations;
  std::vector<Span> spans;  // spans[i] runs from key i to key i + 1
};
PreparedTrack PrepareTrack(const JointTrack& track);
JointPose SampleTrack(const JointTrack& track, float time, const PreparedTrack& prepared);

}  // namespace gw
