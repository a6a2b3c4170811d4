// Poses come back from the simulation only for bodies it moved: a body at rest keeps
// the exact transform game code gave it and is not marked as moved.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObjectRef Body(World& world, const Vector3& at) {
  GameObjectRef o = world.CreateGameObject("Body");
  o->AddComponent<CapsuleCollider>(0.4f, 1.8f)->SetCenter(Vector3(0, 0.9f, 0));
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularFactor(Vector3(0, 1, 0));
  o->transform().SetPosition(at);
  o->transform().SetEulerAngles(Vector3(0, 37.3f, 0));
  return o;
}

TEST(PhysicsPullTest, ABodyAtRestKeepsItsExactPoseAndIsNotMarkedMoved) {
  World world;
  GameObjectRef o = Body(world, Vector3(1.1f, 0.3f, -7.7f));
  world.Step(kDt);  // enters the simulation
  const Vector3 pos = o->transform().position();
  const Quaternion rot = o->transform().rotation();
  const std::uint64_t stamp = o->transform().changeStamp();
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  EXPECT_EQ(o->transform().position(), pos);
  EXPECT_EQ(o->transform().rotation(), rot);
  EXPECT_EQ(o->transform().changeStamp(), stamp);
}

TEST(PhysicsPullTest, MovedBodiesAreStillPulledBack) {
  World world;
  GameObjectRef o = Body(world, Vector3(0, 0, 0));
  world.Step(kDt);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->SetVelocity(Vector3(3, 0, 0));
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  EXPECT_NEAR(o->transform().position().x, 3.0f, 0.1f);
  // Stopped, then moved by game code: the new pose holds.
  rb->SetVelocity(Vector3(0.0f));
  o->transform().SetPosition(Vector3(-2, 0, 5));
  for (int i = 0; i < 10; ++i) world.Step(kDt);
  EXPECT_NEAR(o->transform().position().x, -2.0f, 1e-5f);
  EXPECT_NEAR(o->transform().position().z, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace gw
