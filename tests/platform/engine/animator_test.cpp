/*
 * Drives an Animator over a small joint tree and reads the result back from the joints'
 * transforms. The rig supplies keyed states; a test picks one with Play or CrossFade, steps the
 * world for a number of frames, then compares state names, times and joint angles with values
 * worked out from the keys. State changes show at once, while poses and times move only when the
 * world steps, so pose checks follow a Run. Euler angles are read back between 0 and 360, so a key
 * of -90 is expected as 270.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/math/euler.h"

namespace gw {
namespace {

// A two-joint rig: "Hips" swings on the walk, "Arm" is raised by the upper-body aim.
std::shared_ptr<AnimatorController> Rig() {
  auto c = std::make_shared<AnimatorController>();
  AnimationState idle{"Zombie_Idle", 2.0f, true, {{"Hips", {{0, {0, 0, 0}, {}}}}, {"Arm", {{0, {0, 0, 0}, {}}}}}};
  AnimationState walk{"Zombie_Walk", 1.0f, true,
                      {{"Hips", {{0.0f, {0, 0, 0}, {}}, {0.5f, {0, 40, 0}, {0, 0.1f, 0}}, {1.0f, {0, 0, 0}, {}}}},
                       {"Arm", {{0.0f, {10, 0, 0}, {}}}}}};
  AnimationState attack{"Attack_01", 0.5f, false, {{"Arm", {{0.0f, {0, 0, 0}, {}}, {0.5f, {-90, 0, 0}, {}}}}}};
  // Aim also turns the Hips, by 90 degrees, so that the layer test can tell whether the joint list
  // really keeps this track away from the legs' pose.
  AnimationState aim{"Aim", 1.0f, true, {{"Arm", {{0.0f, {-45, 0, 0}, {}}}}, {"Hips", {{0.0f, {0, 90, 0}, {}}}}}};
  c->states = {idle, walk, attack, aim};
  c->upperBodyJoints = {"Arm"};
  c->defaultState = "Zombie_Idle";
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zombie = world.CreateGameObject("Zombie");
    hips = world.CreateGameObject("Hips", &zombie->transform());
    GameObjectRef body = world.CreateGameObject("Body", &zombie->transform());
    arm = world.CreateGameObject("Arm", &body->transform());
    // Arm sits below Body, not directly below the animated object, so joints must be found at
    // depth. Its non-zero rest position shows whether an animation wrongly overwrites it.
    arm->transform().SetLocalPosition(Vector3(0.5f, 1.5f, 0));
    animator = zombie->AddComponent<Animator>();
    animator->SetController(Rig());
  }
  void Run(float seconds) {
    // Rounding to the nearest frame keeps a product just under a whole number from losing a step;
    // 0.25 s gives 15 frames.
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) world.Step(test::kDt);
  }

  World world;
  GameObjectRef zombie, hips, arm;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlayStartsAtOnceFromTheBeginningAndTracksNormalisedTime) {
  EXPECT_EQ(animator->currentState(), "Zombie_Idle");  // the default state
  ASSERT_TRUE(animator->Play("Zombie_Walk"));
  EXPECT_EQ(animator->currentState(), "Zombie_Walk");
  EXPECT_EQ(animator->normalizedTime(), 0.0f);
  Run(0.5f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
  // The walk lasts 1 s, so half a second lands on its middle key: 40 degrees and 0.1 up.
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 40.0f, 0.5f);
  EXPECT_NEAR(hips->transform().localPosition().y, 0.1f, 1e-3f);
  Run(1.0f);
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-3f);  // looping: keeps counting
  animator->Play("Zombie_Walk");                          // Play restarts even the same state
  EXPECT_EQ(animator->normalizedTime(), 0.0f);
  animator->Play("Attack_01");
  Run(1.0f);
  // The attack lasts 0.5 s, so counting on through this 1 s run would have given 2.
  EXPECT_EQ(animator->normalizedTime(), 1.0f);  // a one-shot holds at its end
  EXPECT_NEAR(QuaternionToEuler(arm->transform().localRotation()).x, 270.0f, 0.5f);
  EXPECT_NEAR(arm->transform().localPosition().x, 0.5f, 1e-6f);  // rest position kept
}

TEST_F(AnimatorTest, CrossFadeReportsTheNewStateAndBlendsOverHalfTheLeftStatesLength) {
  ASSERT_TRUE(animator->CrossFade("Zombie_Walk", 0.5f));
  EXPECT_EQ(animator->currentState(), "Zombie_Walk");
  EXPECT_TRUE(animator->IsInTransition());
  Run(0.5f);  // idle is 2 s long: the blend takes 1 s
  EXPECT_TRUE(animator->IsInTransition());
  // Half blended between idle (0) and walk at 0.5 s (40): about 20 degrees.
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 20.0f, 1.0f);
  // Now 1.1 s since the fade began, past its 1 s length.
  Run(0.6f);
  EXPECT_FALSE(animator->IsInTransition());
  // Fading into the state that already plays does not restart it.
  const float t = animator->stateTime();
  animator->CrossFade("Zombie_Walk");
  EXPECT_EQ(animator->stateTime(), t);
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, SwitchedOffOrPausedNothingAdvances) {
  animator->Play("Zombie_Walk");
  Run(0.25f);
  const float t = animator->stateTime();
  const Quaternion pose = hips->transform().localRotation();
  animator->SetEnabled(false);
  Run(0.25f);
  EXPECT_EQ(animator->stateTime(), t);
  // Exact equality is right here, since a switched-off animator must not write the pose at all.
  EXPECT_EQ(hips->transform().localRotation(), pose);
  animator->SetEnabled(true);
  // The animator is on again, but scaled time stands still, so each frame advances it by zero.
  world.time().SetTimeScale(0.0f);
  Run(0.25f);
  EXPECT_EQ(animator->stateTime(), t);
  // Play still answers while off: state changes are data, not evaluation.
  animator->SetEnabled(false);
  animator->Play("Attack_01");
  EXPECT_EQ(animator->currentState(), "Attack_01");
}

TEST_F(AnimatorTest, UpperBodyLayerOverridesOnlyItsJoints) {
  animator->Play("Zombie_Walk");
  ASSERT_TRUE(animator->Play("Aim", Animator::kUpperBodyLayer));
  Run(0.5f);
  EXPECT_EQ(animator->currentState(Animator::kUpperBodyLayer), "Aim");
  EXPECT_NEAR(QuaternionToEuler(arm->transform().localRotation()).x, 315.0f, 0.5f);  // from Aim
  // Aim asks for 90 here; 40 shows that the base layer still owns the joint.
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 40.0f, 0.5f);                // still the walk
  animator->SetLayerWeight(Animator::kUpperBodyLayer, 0.0f);
  // A weight change reaches the pose at the next evaluation, hence one frame. The arm then falls
  // back to the walk's own key of 10 degrees.
  Run(1.0f / 60.0f);
  EXPECT_NEAR(QuaternionToEuler(arm->transform().localRotation()).x, 10.0f, 0.5f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerChangesNothing) {
  log::Capture capture;
  animator->Play("Zombie_Walk");
  EXPECT_FALSE(animator->Play("Dance"));
  EXPECT_FALSE(animator->CrossFade("Dance"));
  EXPECT_FALSE(animator->Play("Zombie_Walk", 2));
  EXPECT_EQ(animator->currentState(), "Zombie_Walk");
  EXPECT_EQ(animator->currentState(7), "");
  EXPECT_TRUE(capture.Contains("no state 'Dance'"));
  animator->Stop();
  EXPECT_EQ(animator->currentState(), "");
}

TEST_F(AnimatorTest, ARemovedJointIsSkipped) {
  animator->Play("Zombie_Walk");
  Run(0.1f);
  // Destruction waits for the end of a frame, so the first of the next 12 frames still has the
  // joint and the other 11 run without it.
  world.Destroy(hips);
  Run(0.2f);  // must not touch the freed joint
  EXPECT_TRUE(hips == nullptr);
  EXPECT_EQ(animator->currentState(), "Zombie_Walk");
}

}  // namespace
}  // namespace gw
