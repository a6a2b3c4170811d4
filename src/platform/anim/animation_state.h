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
// `rotations`, when given, holds the keys' rotations as quaternions (one per key), so
// a player sampling every frame need not convert the Euler angles again.
JointPose SampleTrack(const JointTrack& track, float time, const std::vector<Quaternion>* rotations = nullptr);

}  // namespace gw
