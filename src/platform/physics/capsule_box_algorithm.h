#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btPersistentManifold;

namespace gw {

// The closest points of a segment (from a to a + d, in the box's frame) and the solid
// axis-aligned box of half extents h: the segment parameter t in [0, 1] and the squared
// distance (0 when the segment touches or enters the box).
btScalar SegmentBoxClosest(const btVector3& a, const btVector3& d, const btVector3& h, btScalar* t);

// Capsule against box in closed form. Characters are capsules and most level geometry
// is boxes, so this pair is the bulk of the narrow phase; the general convex path
// (GJK, EPA when they overlap) costs several times as much for the same contact. One
// contact per step, as that path gives; the manifold keeps up to four over steps.
class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool swapped);
  ~CapsuleBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  struct CreateFunc : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* m_manifold = nullptr;
  bool m_ownManifold = false;
  bool m_swapped;  // body0 is the box
};

}  // namespace gw
