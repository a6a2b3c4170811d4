/*
 * Works out the contact between a capsule and a box from their geometry and hands it to Bullet.
 * The capsule is reduced to its core segment in the box's frame, where the box is axis-aligned and
 * centred on the origin. SegmentBoxClosest finds the nearest segment point, which gives normal and
 * depth; once the segment itself is inside, the nearest face gives them. The constructor takes a
 * manifold from the dispatcher, processCollision fills and refreshes it, and the destructor gives
 * it back.
 */
#include "platform/physics/capsule_box_algorithm.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace gw {

namespace {

// Squared distance from the point a + t * d to the box. An axis adds only what sticks out past a
// face: x = 3 with h = 2 adds 1, x = 1 adds nothing.
btScalar DistanceSquared(const btVector3& a, const btVector3& d, const btVector3& h, btScalar t) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar x = a[i] + t * d[i];
    const btScalar out = x > h[i] ? x - h[i] : x < -h[i] ? x + h[i] : btScalar(0);
    sum += out * out;
  }
  return sum;
}

}  // namespace

btScalar SegmentBoxClosest(const btVector3& a, const btVector3& d, const btVector3& h, btScalar* t) {
  // The squared distance is convex in t and quadratic between the parameters where the
  // segment crosses a face plane; take the best vertex of each piece.
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: no crossing, and the division below would be by zero.
    if (d[i] == btScalar(0)) continue;
    for (const btScalar plane : {h[i], -h[i]}) {
      const btScalar c = (plane - a[i]) / d[i];
      // Crossings outside the segment do not split it, and 0 and 1 are already in the list. Two
      // ends and at most two crossings per axis fill no more than the eight places.
      if (c > 0 && c < 1) cuts[n++] = c;
    }
  }
  for (int i = 1; i < n; ++i) {  // at most eight: insertion sort
    const btScalar v = cuts[i];
    int j = i;
    for (; j > 0 && cuts[j - 1] > v; --j) cuts[j] = cuts[j - 1];
    cuts[j] = v;
  }
  btScalar bestT = 0;
  btScalar best = DistanceSquared(a, d, h, 0);
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar lo = cuts[k];
    const btScalar hi = cuts[k + 1];
    // No face plane is crossed inside a piece, so its midpoint tells which axes lie outside, and
    // on which side, for the whole piece.
    const btScalar mid = (lo + hi) * btScalar(0.5);
    btScalar num = 0;
    btScalar den = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = a[i] + mid * d[i];
      if (x > h[i]) {
        num += (a[i] - h[i]) * d[i];
      } else if (x < -h[i]) {
        num += (a[i] + h[i]) * d[i];
      } else {
        continue;
      }
      den += d[i] * d[i];
    }
    // A zero derivative gives t = -num / den, held to the piece the sums belong to. With a.x = -3,
    // d.x = 6, h.x = 1 and the other axes within the box, the first piece is [0, 1/3] and 12 / 36
    // gives 1/3, the point of entry. With den 0 the distance is constant, so lo serves.
    const btScalar candidate = den > 0 ? std::clamp(-num / den, lo, hi) : lo;
    const btScalar value = DistanceSquared(a, d, h, candidate);
    if (value < best) {
      best = value;
      bestT = candidate;
    }
  }
  const btScalar end = DistanceSquared(a, d, h, 1);
  if (end < best) {
    best = end;
    bestT = 1;
  }
  *t = bestT;
  return best;
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), m_swapped(swapped) {
  const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
  const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
  if (m_dispatcher->needsCollision(capsule, box)) {
    // The capsule is the manifold's first body whichever way round the pair came; processCollision
    // relies on this when it reports points on the box. Without a manifold it returns at once.
    m_manifold = m_dispatcher->getNewManifold(capsule, box);
    m_ownManifold = true;
  }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  if (m_ownManifold && m_manifold != nullptr) m_dispatcher->releaseManifold(m_manifold);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (m_manifold != nullptr && m_ownManifold) manifolds.push_back(m_manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
  if (m_manifold == nullptr) return;
  const btCollisionObjectWrapper* capsuleWrap = m_swapped ? body1 : body0;
  const btCollisionObjectWrapper* boxWrap = m_swapped ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  result->setPersistentManifold(m_manifold);

  const btTransform& boxXf = boxWrap->getWorldTransform();
  const btTransform& capXf = capsuleWrap->getWorldTransform();
  const int up = capsule->getUpAxis();
  const btScalar radius = capsule->getRadius();
  const btVector3 axis = capXf.getBasis().getColumn(up) * capsule->getHalfHeight();
  // The segment in the box's frame.
  const btVector3 a = boxXf.invXform(capXf.getOrigin() - axis);
  // A direction takes the rotation only, not the translation; the transpose is the inverse of a
  // rotation.
  const btVector3 d = boxXf.getBasis().transpose() * (axis * btScalar(2));
  const btVector3 h = box->getHalfExtentsWithMargin();

  // Bounds overlap is not contact: most pairs the broadphase hands over are a character
  // passing beside a block. When the segment's box, grown by the radius and the contact
  // threshold, misses the block, no point can be within reach.
  const btScalar reach = radius + m_manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
  const btVector3 b = a + d;
  for (int i = 0; i < 3; ++i) {
    if (std::min(a[i], b[i]) - reach > h[i] || std::max(a[i], b[i]) + reach < -h[i]) {
      // Points kept from earlier steps still have to be checked here, or contacts would linger
      // after the shapes part.
      if (m_ownManifold) result->refreshContactPoints();
      return;
    }
  }

  btScalar t = 0;
  const btScalar dist2 = SegmentBoxClosest(a, d, h, &t);
  btVector3 normal;   // out of the box, toward the capsule (box frame)
  btVector3 onBox;    // box frame
  btScalar depth;     // negative when they overlap
  constexpr btScalar kEpsilon = btScalar(1e-6);
  if (dist2 > kEpsilon * kEpsilon) {
    const btVector3 p = a + d * t;
    onBox = p;
    onBox.setMax(-h);
    onBox.setMin(h);
    const btScalar dist = std::sqrt(dist2);
    normal = (p - onBox) / dist;
    depth = dist - radius;
  } else {
    // The core segment reaches into the box: push out through the nearest face from the
    // deepest of the candidate points that lie inside.
    const btScalar centre = d.length2() > 0 ? std::clamp(-a.dot(d) / d.length2(), btScalar(0), btScalar(1)) : 0;
    btScalar bestPen = -BT_LARGE_FLOAT;
    int bestAxis = 0;
    btVector3 bestPoint = a + d * t;
    for (const btScalar s : {t, btScalar(0), btScalar(1), centre}) {
      const btVector3 p = a + d * s;
      if (DistanceSquared(a, d, h, s) > kEpsilon * kEpsilon) continue;
      for (int i = 0; i < 3; ++i) {
        const btScalar pen = h[i] - std::fabs(p[i]);
        bool least = true;
        // A point counts only through its nearest face, and the point with the largest such value
        // wins. With h = (2, 1, 3), p = (1.5, 0, 0) has 0.5, 1 and 3 left, so x is taken.
        for (int j = 0; j < 3; ++j) least = least && pen <= h[j] - std::fabs(p[j]);
        if (least && pen > bestPen) {
          bestPen = pen;
          bestAxis = i;
          bestPoint = p;
        }
      }
    }
    const btScalar sign = bestPoint[bestAxis] < 0 ? btScalar(-1) : btScalar(1);
    normal = btVector3(0, 0, 0);
    normal[bestAxis] = sign;
    onBox = bestPoint;
    onBox[bestAxis] = sign * h[bestAxis];
    // The whole radius has to clear the face too: bestPen 0.25 and radius 0.5 give -0.75.
    depth = -bestPen - radius;
  }
  if (depth < m_manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
    // Reported on the box, the manifold's second body.
    result->addContactPoint(boxXf.getBasis() * normal, boxXf(onBox), depth);
  }
  if (m_ownManifold) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  // m_swapped is set on the function registered for box against capsule, so the new object knows
  // which body is the box.
  return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace gw
