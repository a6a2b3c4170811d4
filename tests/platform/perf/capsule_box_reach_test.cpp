// The capsule-box algorithm skips pairs whose bounds overlap but whose shapes are out of
// reach. It must still report every pair within the contact threshold, and nothing
// beyond it: checked against the closest distance worked out directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <btBulletCollisionCommon.h>

#include "platform/physics/capsule_box_algorithm.h"

namespace gw {
namespace {

TEST(CapsuleBoxReachTest, ReportsExactlyThePairsWithinTheContactThreshold) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  CapsuleBoxAlgorithm::CreateFunc capsuleBox;
  CapsuleBoxAlgorithm::CreateFunc boxCapsule;
  boxCapsule.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);

  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> size(0.2f, 2.0f);
  int touching = 0;
  int apart = 0;
  int apartYetPaired = 0;  // out of reach with overlapping bounds: the algorithm ran
  for (int i = 0; i < 1000; ++i) {
    const btVector3 half(size(rng), size(rng), size(rng));
    btBoxShape boxShape(half);
    btCapsuleShape capsuleShape(0.2f + 0.3f * std::fabs(unit(rng)), 0.5f + std::fabs(unit(rng)));
    btCollisionObject box;
    box.setCollisionShape(&boxShape);
    btTransform boxXf(btQuaternion(btVector3(0, 1, 0), unit(rng) * 3.0f), btVector3(0, 0, 0));
    box.setWorldTransform(boxXf);
    btCollisionObject capsule;
    capsule.setCollisionShape(&capsuleShape);
    // Around the box's surface: some touching, some just out of reach.
    const btVector3 dir = btVector3(unit(rng), unit(rng), unit(rng)).normalized();
    const btScalar offset = half.length() * 0.6f + capsuleShape.getRadius() * unit(rng) * 2.0f;
    btTransform capXf(btQuaternion(btVector3(unit(rng), unit(rng), unit(rng)).normalized(), unit(rng) * 3.0f),
                      dir * offset);
    capsule.setWorldTransform(capXf);
    const bool capsuleFirst = (i % 2) == 0;
    world.addCollisionObject(capsuleFirst ? &capsule : &box);
    world.addCollisionObject(capsuleFirst ? &box : &capsule);
    world.performDiscreteCollisionDetection();

    // The distance between the shapes, straight from the segment and the box.
    const btVector3 axis = capXf.getBasis().getColumn(1) * capsuleShape.getHalfHeight();
    const btVector3 a = boxXf.invXform(capXf.getOrigin() - axis);
    const btVector3 d = boxXf.getBasis().transpose() * (axis * btScalar(2));
    btScalar t = 0;
    const btScalar gap = std::sqrt(SegmentBoxClosest(a, d, half, &t)) - capsuleShape.getRadius();
    bool reported = false;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      reported = reported || dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    }
    const bool paired = dispatcher.getNumManifolds() > 0;
    // A pair's manifold keeps points within the smaller of its shapes' thresholds.
    const btScalar threshold = std::min(boxShape.getContactBreakingThreshold(gContactBreakingThreshold),
                                        capsuleShape.getContactBreakingThreshold(gContactBreakingThreshold));
    if (gap < threshold - 1e-3f) {
      ++touching;
      EXPECT_TRUE(reported) << "case " << i << ": gap " << gap;
    } else if (gap > threshold + 1e-3f) {
      ++apart;
      if (paired) ++apartYetPaired;
      EXPECT_FALSE(reported) << "case " << i << ": gap " << gap;
    }
    world.removeCollisionObject(&capsule);
    world.removeCollisionObject(&box);
  }
  // Both kinds were met many times.
  EXPECT_GT(touching, 100);
  EXPECT_GT(apartYetPaired, 30);
}

}  // namespace
}  // namespace gw
