// A prepared track must sample exactly as the plain one: the animator samples prepared
// tracks every frame, and poses written by either path must be the same numbers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/animation_state.h"

namespace gw {
namespace {

// The offset defaults to zero, so a track that only turns can leave it out.
PoseKey Key(float t, Vector3 rot, Vector3 offset = Vector3(0.0f)) { return PoseKey{t, rot, offset}; }

// Compares the two SampleTrack overloads with EXPECT_EQ, not a tolerance, so a change in the order
// of float operations that alters even the last bit fails here. The message gives the case and the
// time of the first differing sample.
TEST(PreparedTrackTest, SamplesExactlyAsThePlainTrack) {
  struct Case {
    const char* what;
    JointTrack track;
  };
  const Case cases[] = {
      {"a swinging arm", {"ArmL", {Key(0, {-30, 0, 0}), Key(0.5f, {30, 0, 0}), Key(1.0f, {-30, 0, 0})}}},
      {"turns the long way round (one key negated)", {"Body", {Key(0, {0, 0, 0}), Key(1, {0, 270, 0})}}},
      {"keys almost equal (mixed linearly)", {"Head", {Key(0, {5, 0, 0}), Key(1, {5.0001f, 0, 0})}}},
      {"offsets and several axes", {"Hips", {Key(0, {0, 0, 0}, {0, 0, 0}), Key(0.3f, {20, 40, -10}, {0, 0.6f, 0}),
                                             Key(0.31f, {25, 45, -5}, {0, 0.5f, 0.1f}), Key(2, {0, 0, 0})}}},
      {"keys at the same time", {"Leg", {Key(0, {0, 0, 0}), Key(0.5f, {10, 0, 0}), Key(0.5f, {40, 0, 0}), Key(1, {0, 0, 0})}}},
      {"a single key", {"Arm", {Key(0.2f, {12, 34, 56}, {1, 2, 3})}}},
  };
  for (const Case& c : cases) {
    // Prepared once per track and then reused for every time, so the result must not depend on the
    // time being sampled.
    const PreparedTrack prepared = PrepareTrack(c.track);
    // The sweep starts before time 0 and ends after the latest key, at 2, so times outside the
    // keys are compared as well as those between them.
    for (float t = -0.25f; t <= 2.25f; t += 0.0137f) {
      const JointPose a = SampleTrack(c.track, t);
      const JointPose b = SampleTrack(c.track, t, prepared);
      EXPECT_EQ(a.rotation, b.rotation) << c.what << " at " << t;
      EXPECT_EQ(a.offset, b.offset) << c.what << " at " << t;
    }
  }
}

TEST(PreparedTrackTest, AnEmptyTrackGivesTheRestPose) {
  const JointTrack empty{"Body", {}};
  // Both steps must accept a track without keys: PrepareTrack has nothing to work on, and
  // SampleTrack has no first or last key to fall back to.
  const JointPose pose = SampleTrack(empty, 0.5f, PrepareTrack(empty));
  EXPECT_EQ(pose.rotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(pose.offset, Vector3(0.0f));
}

}  // namespace
}  // namespace gw
