/*
 * Answers ray casts and sphere overlaps against the Bullet world. Given usable arguments, a query
 * calls SyncTransforms, so that moves and switches made by game code since the last step count,
 * then runs a Bullet test whose callback filters bodies by layer and trigger flag. ProxyOf leads
 * from a Bullet body back to its collider and object. Ray hits come back nearest first, overlapped
 * objects by id.
 */
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_proxy.h"
#include "platform/physics/physics_world.h"

namespace gw {

namespace {

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Gw(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

ColliderProxy* ProxyOf(const btCollisionObject* o) {
  return o != nullptr ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

// Bit n of the mask stands for layer n: mask 5 accepts layers 0 and 2. Bodies without a proxy are
// refused.
bool Accepts(const ColliderProxy* p, LayerMask mask, bool triggers) {
  if (p == nullptr) return false;
  if (p->collider->isTrigger() && !triggers) return false;
  return ((mask >> p->object->layer()) & 1u) != 0;
}

class FilteredAllHits : public btCollisionWorld::AllHitsRayResultCallback {
 public:
  FilteredAllHits(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
      : AllHitsRayResultCallback(from, to), m_mask(mask), m_triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), m_mask, m_triggers);
  }

 private:
  LayerMask m_mask;
  bool m_triggers;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject* probe, LayerMask mask, bool triggers)
      : m_probe(probe), m_mask(mask), m_triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == m_probe) return true;
    return Accepts(ProxyOf(o), m_mask, m_triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // A positive distance is a gap between the shapes; exact touch at 0 counts as overlap.
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* other = a->getCollisionObject() == m_probe ? b->getCollisionObject() : a->getCollisionObject();
    if (ColliderProxy* p = ProxyOf(other)) found.push_back(p);
    return 0;
  }
  std::vector<ColliderProxy*> found;

 private:
  const btCollisionObject* m_probe;
  LayerMask m_mask;
  bool m_triggers;
};

}  // namespace

bool PhysicsWorld::PointInside(const ColliderProxy& p, const Vector3& point) const {
  if (!p.body) return false;
  const btTransform& xf = p.body->getWorldTransform();
  // The body's pose already holds the scaled centre offset, so local is measured from the middle
  // of the shape, in the same scaled units as dims.
  const Vector3 local = Gw(xf.invXform(Bt(point)));
  switch (p.collider->kind()) {
    case Collider::Kind::Sphere:
      return glm::length(local) < p.dims.x;
    case Collider::Kind::Box:
      return std::fabs(local.x) < p.dims.x && std::fabs(local.y) < p.dims.y && std::fabs(local.z) < p.dims.z;
    case Collider::Kind::Capsule: {
      Vector3 closest(0.0f);
      // Nearest point on the core segment: with half length 1 and radius 0.5, a local 1.3 along
      // the axis clamps to 1, and the 0.3 left over is inside.
      closest[p.axis] = std::clamp(local[p.axis], -p.dims.y, p.dims.y);
      return glm::length(local - closest) < p.dims.x;
    }
    case Collider::Kind::Mesh:
      return false;  // a surface, not a volume
  }
  return false;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  const float len = glm::length(direction);
  // The negated tests turn NaN away along with zero and negative values.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return hits;
  const float distance = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  const Vector3 dir = direction / len;
  SyncTransforms();
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + dir * distance);
  FilteredAllHits cb(from, to, mask, hitTriggers);
  m_dynamics->rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    ColliderProxy* p = ProxyOf(cb.m_collisionObjects[i]);
    // Shapes the ray starts in are left out; a mesh has no inside, so its hits stay.
    if (p == nullptr || PointInside(*p, origin)) continue;
    RaycastHit h;
    h.gameObject = p->object->ref();
    h.collider = p->collider;
    h.point = Gw(cb.m_hitPointWorld[i]);
    h.normal = Gw(cb.m_hitNormalWorld[i]);
    // dir has length 1, so a fraction of 0.25 on a 40-unit ray is 10 units, whatever the length of
    // direction.
    h.distance = cb.m_hitFractions[i] * distance;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// On a miss, hit keeps what it held; passing null asks only whether anything is there.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                           LayerMask mask, bool hitTriggers) {
  std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, mask, hitTriggers);
  if (hits.empty()) return false;
  if (hit != nullptr) *hit = hits.front();
  return true;
}

std::vector<GameObjectRef> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                       bool includeTriggers) {
  std::vector<GameObjectRef> out;
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return out;
  SyncTransforms();
  btSphereShape shape(radius);
  // Never added to the world: it lives for this one test, as does the shape it points to.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  OverlapCollector cb(&probe, mask, includeTriggers);
  m_dynamics->contactTest(&probe, cb);
  std::vector<GameObject*> objects;
  for (ColliderProxy* p : cb.found) objects.push_back(p->object);
  // One object can be found several times, through several contact points or colliders. Sorting by
  // id brings the repeats together for unique, which only drops neighbours, and makes the result
  // independent of the order Bullet found them in.
  std::sort(objects.begin(), objects.end(), [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  for (GameObject* o : objects) out.push_back(o->ref());
  return out;
}

}  // namespace gw
