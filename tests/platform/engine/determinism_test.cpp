/*
 * Runs the same chase scene more than once and requires bit-identical results. Each run builds a
 * fresh World from a seed, steps it at a fixed rate and reduces all object poses to one hash, so
 * runs can be compared by a single number. A second test checks that the chase itself works.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "test_prefabs.h"

namespace gw {
namespace {

// FNV-1a over the exact bits of every object's world pose, in creation order.
std::uint64_t HashTransforms(const World& world) {
  std::uint64_t h = 1469598103934665603ull;
  // Mixing raw bits, a byte at a time, makes the smallest rounding difference count, where a
  // tolerance would hide it.
  auto mix = [&](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  // The order of objects affects the hash, so a run that creates them in another order differs
  // too.
  for (const GameObjectRef& o : world.AllObjects()) {
    const Vector3 p = o->transform().position();
    const Quaternion q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
  }
  return h;
}

std::uint64_t RunScene(std::uint32_t seed, int frames) {
  World world;
  BuildChaseScene(world, seed, 30, 60);
  for (const GameObjectRef& o : world.FindGameObjectsWithTag("Enemy")) {
    o->GetComponent<Animator>()->CrossFade("Zombie_Walk");
  }
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  return HashTransforms(world);
}

TEST(DeterminismTest, SameSeedGivesBitIdenticalTransforms) {
  const std::uint64_t first = RunScene(1234, 240);
  const std::uint64_t second = RunScene(1234, 240);
  EXPECT_EQ(first, second);
  // The hash does see the simulation: another seed, or more frames, changes it.
  EXPECT_NE(first, RunScene(4321, 240));
  EXPECT_NE(first, RunScene(1234, 241));
}

TEST(DeterminismTest, ChasersCloseInOnTheirTargetAndStayUpright) {
  World world;
  BuildChaseScene(world, 7, 10, 0);
  auto meanDistance = [&] {
    const Vector3 target = world.FindWithTag("Player")->transform().position();
    float sum = 0.0f;
    const auto chasers = world.FindGameObjectsWithTag("Enemy");
    for (const GameObjectRef& z : chasers) {
      Vector3 d = z->transform().position() - target;
      // Height is left out, so only movement across the ground counts as closing in.
      d.y = 0;
      sum += glm::length(d);
    }
    return sum / static_cast<float>(chasers.size());
  };
  world.Step(1.0f / 60.0f);
  const float before = meanDistance();
  // 1800 frames are 30 simulated seconds.
  for (int i = 0; i < 1800; ++i) world.Step(1.0f / 60.0f);
  EXPECT_LT(meanDistance(), before * 0.5f);
  for (const GameObjectRef& z : world.FindGameObjectsWithTag("Enemy")) {
    // The y part of up is the cosine of the tilt, so this allows under 3 degrees.
    EXPECT_NEAR(z->transform().up().y, 1.0f, 1e-3f);
    EXPECT_GT(z->transform().position().y, -0.1f);  // never through the ground
  }
}

}  // namespace
}  // namespace gw
