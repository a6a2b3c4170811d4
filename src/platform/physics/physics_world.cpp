#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/bullet_tuning.h"
#include "platform/physics/capsule_box_algorithm.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_proxy.h"
#include "platform/physics/rigidbody.h"

namespace gw {

namespace {

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Gw(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion Gw(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

ColliderProxy* ProxyOf(const btCollisionObject* o) {
  return o != nullptr ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

// The id a body carries for its proxy (see Rebuild); bodies made elsewhere carry
// Bullet's default user indices, which read as kNoProxyId.
constexpr std::uint64_t kNoProxyId = ~std::uint64_t(0);
std::uint64_t IdOf(const btCollisionObject* o) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(o->getUserIndex())) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(o->getUserIndex2())) << 32;
}

// A new pair counts as touching once the shapes really meet; it then stays touching
// while Bullet keeps contact points for it (up to its small breaking distance), so a
// body resting on the ground does not flicker in and out of contact.
constexpr btScalar kTouchDistance = btScalar(0.001);

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

Rigidbody* NearestBodyUp(GameObject& o, GameObject** owner) {
  for (Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
      *owner = &t->gameObject();
      return rb;
    }
  }
  *owner = nullptr;
  return nullptr;
}

// The collider a Rigidbody simulates: its object's first solid collider, else the first.
Collider* PrimaryCollider(const GameObject& o) {
  Collider* first = nullptr;
  for (const auto& c : o.components()) {
    auto* col = dynamic_cast<Collider*>(c.get());
    if (col == nullptr) continue;
    if (!col->isTrigger()) return col;
    if (first == nullptr) first = col;
  }
  return first;
}

}  // namespace

// Decides which pairs Bullet looks at, before any narrow-phase work.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<LayerMask, 32>& matrix) : m_matrix(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const ColliderProxy* pa = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ColliderProxy* pb = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (pa == nullptr || pb == nullptr) return true;
    if (pa->object == pb->object) return false;
    // Colliders of one body (a zombie's capsule and the trigger on its child) never meet.
    if (pa->bodyOwnerId != 0 && pa->bodyOwnerId == pb->bodyOwnerId) return false;
    const int la = pa->object->layer();
    const int lb = pb->object->layer();
    if (((m_matrix[static_cast<std::size_t>(la)] >> lb) & 1u) == 0) return false;
    using M = ColliderProxy::Motion;
    const bool trigger = pa->collider->isTrigger() || pb->collider->isTrigger();
    if (trigger) return !(pa->motion == M::Static && pb->motion == M::Static);
    return pa->motion == M::Dynamic || pb->motion == M::Dynamic;
  }

 private:
  const std::array<LayerMask, 32>& m_matrix;
};

PhysicsWorld::PhysicsWorld(World& world) : m_world(&world) {
  m_layerMatrix.fill(kAllLayers);
  m_config = std::make_unique<btDefaultCollisionConfiguration>();
  m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
  m_capsuleBox = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
  m_boxCapsule = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
  m_boxCapsule->m_swapped = true;
  m_dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, m_capsuleBox.get());
  m_dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, m_boxCapsule.get());
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // A moving body's bounds are stretched ahead by a quarter of their size, so a walking
  // character is not re-inserted in the tree (and searched for new pairs) every step.
  broadphase->m_prediction = btScalar(0.25);
  m_broadphase = std::move(broadphase);
  m_solver = std::make_unique<ContactOnlySolver>();
  m_dynamics = std::make_unique<DynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get());
  m_dynamics->setGravity(Bt(m_gravity));
  // Static colliders only change when game code moves them, and then their bounds are
  // refreshed one by one.
  m_dynamics->setForceUpdateAllAabbs(false);
  m_filter = std::make_unique<PairFilter>(m_layerMatrix);
  m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
  // Solve each island on its own rather than gathering them into batches, and hand the
  // solver only the bodies with contact points (ContactOnlySolver): a walking character
  // that touches nothing then costs the solver nothing.
  m_dynamics->getSolverInfo().m_minimumSolverBatchSize = 1;
  // Five passes instead of Bullet's ten: characters pushing through a crowd and props
  // settling on the ground look the same, at half the solver's work per contact.
  m_dynamics->getSolverInfo().m_numIterations = 5;
  // No body uses continuous collision detection (the engine has no switch for it), so
  // bounds need not cover the pose a body is predicted to reach.
  m_dynamics->getDispatchInfo().m_useContinuous = false;
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& p : m_proxies) {
    if (p->inWorld) m_dynamics->removeRigidBody(p->body.get());
    p->collider->m_proxy = nullptr;
    if (p->rigidbody != nullptr && p->rigidbody->m_proxy == p.get()) p->rigidbody->m_proxy = nullptr;
  }
  m_proxies.clear();
  m_dynamics.reset();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  m_gravity = g;
  m_dynamics->setGravity(Bt(g));
  for (auto& p : m_proxies) {
    if (p->motion == ColliderProxy::Motion::Dynamic && p->rigidbody != nullptr && p->rigidbody->useGravity() &&
        p->body) {
      p->body->setGravity(Bt(g));
      p->body->activate(true);
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const LayerMask bitA = 1u << a;
  const LayerMask bitB = 1u << b;
  if (ignore) {
    m_layerMatrix[static_cast<std::size_t>(a)] &= ~bitB;
    m_layerMatrix[static_cast<std::size_t>(b)] &= ~bitA;
  } else {
    m_layerMatrix[static_cast<std::size_t>(a)] |= bitB;
    m_layerMatrix[static_cast<std::size_t>(b)] |= bitA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((m_layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u) == 0;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& c) {
  auto p = std::make_unique<ColliderProxy>();
  p->id = m_nextProxyId++;
  p->collider = &c;
  p->object = &c.gameObject();
  c.m_proxy = p.get();
  m_proxies.push_back(std::move(p));
  m_bodiesValid = false;
  // A second collider may change which one the object's body simulates.
  for (auto& q : m_proxies) {
    if (q->object == &c.gameObject()) q->dirty = true;
  }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = c.m_proxy;
  if (p == nullptr) return;
  RemoveFromWorld(*p);
  if (p->rigidbody != nullptr && p->rigidbody->m_proxy == p) p->rigidbody->m_proxy = nullptr;
  c.m_proxy = nullptr;
  GameObject* object = p->object;
  m_bodiesValid = false;
  m_proxies.erase(std::remove_if(m_proxies.begin(), m_proxies.end(),
                                 [p](const std::unique_ptr<ColliderProxy>& q) { return q.get() == p; }),
                  m_proxies.end());
  for (auto& q : m_proxies) {
    if (q->object == object) q->dirty = true;
  }
}

void PhysicsWorld::OnRigidbodyAttached(Rigidbody& rb) {
  m_bodiesValid = false;
  GameObject& o = rb.gameObject();
  for (auto& p : m_proxies) {
    if (p->object == &o || p->object->transform().IsChildOf(o.transform())) p->dirty = true;
  }
}

void PhysicsWorld::OnRigidbodyDetached(Rigidbody& rb) {
  m_bodiesValid = false;
  if (rb.m_proxy != nullptr) rb.m_proxy = nullptr;
  GameObject& o = rb.gameObject();
  for (auto& p : m_proxies) {
    if (p->rigidbody == &rb) p->rigidbody = nullptr;
    if (p->object == &o || p->object->transform().IsChildOf(o.transform())) p->dirty = true;
  }
}

void PhysicsWorld::OnHierarchyChanged(GameObject& root) {
  for (auto& p : m_proxies) {
    if (p->object == &root || p->object->transform().IsChildOf(root.transform())) p->dirty = true;
  }
}

void PhysicsWorld::MarkDirty(ColliderProxy* proxy) {
  if (proxy != nullptr) proxy->dirty = true;
}

void PhysicsWorld::RemoveFromWorld(ColliderProxy& p) {
  if (!p.inWorld) return;
  m_dynamics->removeRigidBody(p.body.get());
  p.inWorld = false;
  // Off means out of every contact: switching it on again while overlapping is a new entry.
  m_touching.erase(std::remove_if(m_touching.begin(), m_touching.end(),
                                  [&](const auto& k) { return k.first == p.id || k.second == p.id; }),
                   m_touching.end());
}

void PhysicsWorld::AddToWorld(ColliderProxy& p) {
  if (p.inWorld || !p.body) return;
  PushPose(p);
  m_dynamics->addRigidBody(p.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (p.motion == ColliderProxy::Motion::Dynamic && p.rigidbody != nullptr) {
    // addRigidBody hands every body the world's gravity; honour the body's switch.
    p.body->setGravity(p.rigidbody->useGravity() ? Bt(m_gravity) : btVector3(0, 0, 0));
  }
  p.inWorld = true;
}

void PhysicsWorld::Rebuild(ColliderProxy& p) {
  m_bodiesValid = false;
  const bool wasInWorld = p.inWorld;
  btVector3 linVel(0, 0, 0), angVel(0, 0, 0);
  const bool hadDynamicBody = p.body && p.motion == ColliderProxy::Motion::Dynamic;
  if (hadDynamicBody) {
    linVel = p.body->getLinearVelocity();
    angVel = p.body->getAngularVelocity();
  }
  RemoveFromWorldKeepContacts(p);

  Collider& c = *p.collider;
  GameObject& o = *p.object;
  GameObject* owner = nullptr;
  NearestBodyUp(o, &owner);
  p.bodyOwnerId = owner != nullptr ? owner->id() : 0;
  p.rigidbody = o.GetComponent<Rigidbody>();
  p.primary = p.rigidbody != nullptr && PrimaryCollider(o) == &c;
  using M = ColliderProxy::Motion;
  if (p.primary) {
    p.motion = (p.rigidbody->isKinematic() || c.kind() == Collider::Kind::Mesh) ? M::Kinematic : M::Dynamic;
    if (c.kind() == Collider::Kind::Mesh && !p.rigidbody->isKinematic()) {
      LogWarning("'{}': a mesh collider cannot be dynamic; it moves as a kinematic body", o.name());
    }
    p.rigidbody->m_proxy = &p;
  } else {
    p.motion = owner != nullptr ? M::Kinematic : M::Static;
  }

  // Shape at the object's current scale.
  const Vector3 s = o.transform().lossyScale();
  const Vector3 as(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  p.builtScale = s;
  p.scaledCenter = c.center() * s;
  p.meshArray.reset();
  p.meshVertices.clear();
  p.meshIndices.clear();
  switch (c.kind()) {
    case Collider::Kind::Sphere: {
      const float r = static_cast<const SphereCollider&>(c).radius() * std::max({as.x, as.y, as.z});
      p.shape = std::make_unique<btSphereShape>(r);
      p.dims = Vector3(r, 0, 0);
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = cap.direction();
      const float radialScale = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
      const float r = cap.radius() * radialScale;
      const float h = cap.height() * as[axis];
      const float segment = std::max(0.0f, h - 2.0f * r);
      if (axis == 0) {
        p.shape = std::make_unique<btCapsuleShapeX>(r, segment);
      } else if (axis == 2) {
        p.shape = std::make_unique<btCapsuleShapeZ>(r, segment);
      } else {
        p.shape = std::make_unique<btCapsuleShape>(r, segment);
      }
      p.dims = Vector3(r, segment * 0.5f, 0);
      p.axis = axis;
      break;
    }
    case Collider::Kind::Box: {
      const Vector3 half = glm::max(static_cast<const BoxCollider&>(c).size() * as * 0.5f, Vector3(1e-4f));
      p.shape = std::make_unique<btBoxShape>(Bt(half));
      p.dims = half;
      break;
    }
    case Collider::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c).mesh();
      const bool usable = mesh && !mesh->vertices.empty() && mesh->indices.size() >= 3;
      if (usable) {
        for (const Vector3& v : mesh->vertices) {
          p.meshVertices.push_back(v.x * s.x);
          p.meshVertices.push_back(v.y * s.y);
          p.meshVertices.push_back(v.z * s.z);
        }
        const std::size_t tris = mesh->indices.size() / 3;
        for (std::size_t i = 0; i < tris * 3; ++i) {
          const std::uint32_t index = mesh->indices[i];
          p.meshIndices.push_back(index < mesh->vertices.size() ? static_cast<int>(index) : 0);
        }
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris), p.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh->vertices.size()), p.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
      } else {
        // An empty mesh collides with nothing; keep a point-sized stand-in so the
        // collider still has a body.
        p.shape = std::make_unique<btSphereShape>(0.0f);
      }
      break;
    }
  }

  btScalar mass = 0;
  btVector3 inertia(0, 0, 0);
  if (p.motion == M::Dynamic) {
    mass = p.rigidbody->mass();
    p.shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape.get(), inertia);
  p.body = std::make_unique<btRigidBody>(info);
  btRigidBody& b = *p.body;
  b.setUserPointer(&p);
  // The proxy's id also rides on the body itself, so collecting contacts reads it without
  // a trip to the proxy.
  b.setUserIndex(static_cast<int>(static_cast<std::uint32_t>(p.id)));
  b.setUserIndex2(static_cast<int>(static_cast<std::uint32_t>(p.id >> 32)));
  int flags = b.getCollisionFlags();
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (p.motion == M::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setActivationState(DISABLE_DEACTIVATION);
  }
  b.setCollisionFlags(flags);
  // Characters and small props: gyroscopic terms only cost time here.
  b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (p.motion == M::Dynamic) {
    Rigidbody& rb = *p.rigidbody;
    b.setLinearFactor(Bt(rb.linearFactor()));
    b.setAngularFactor(Bt(rb.angularFactor()));
    b.setDamping(std::min(rb.drag(), 1.0f), std::min(rb.angularDrag(), 1.0f));
    if (!rb.useGravity()) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(rb.useGravity() ? Bt(m_gravity) : btVector3(0, 0, 0));
    const btVector3 v = hadDynamicBody ? linVel : Bt(rb.m_velocity);
    const btVector3 w = hadDynamicBody ? angVel : Bt(rb.m_angularVelocity);
    b.setLinearVelocity(v * b.getLinearFactor());
    b.setAngularVelocity(w * b.getAngularFactor());
  }
  p.colliderVersion = c.version();
  p.rigidbodyVersion = p.rigidbody != nullptr ? p.rigidbody->version() : 0;
  p.stamp = 0;
  p.dirty = false;
  if (wasInWorld) AddToWorld(p);
}

void PhysicsWorld::RemoveFromWorldKeepContacts(ColliderProxy& p) {
  if (!p.inWorld) return;
  m_dynamics->removeRigidBody(p.body.get());
  p.inWorld = false;
}

void PhysicsWorld::PushPose(ColliderProxy& p) {
  Transform& t = p.object->transform();
  const Quaternion rot = t.rotation();
  const Vector3 pos = t.position() + rot * p.scaledCenter;
  btTransform xf(Bt(rot), Bt(pos));
  btRigidBody& b = *p.body;
  b.setWorldTransform(xf);
  b.setInterpolationWorldTransform(xf);
  p.synced = xf;
  if (p.motion == ColliderProxy::Motion::Dynamic) {
    b.activate(true);
  } else if (p.inWorld && p.motion == ColliderProxy::Motion::Static) {
    m_dynamics->updateSingleAabb(&b);
  }
  p.stamp = t.changeStamp();
}

void PhysicsWorld::SyncTransforms() {
  for (std::size_t i = 0; i < m_proxies.size(); ++i) {
    ColliderProxy& p = *m_proxies[i];
    const bool want = p.collider->enabled() && p.object->activeInHierarchy();
    if (!want) {
      if (p.inWorld) RemoveFromWorld(p);
      continue;
    }
    Transform& t = p.object->transform();
    const std::uint64_t stamp = t.changeStamp();  // walks the parents: once per proxy
    const bool moved = p.stamp != stamp;
    bool rebuild = p.dirty || !p.body || p.colliderVersion != p.collider->version() ||
                   (p.rigidbody != nullptr && p.rigidbody->version() != p.rigidbodyVersion);
    if (!rebuild && moved && t.lossyScale() != p.builtScale) rebuild = true;
    if (rebuild) Rebuild(p);
    if (!p.inWorld) {
      AddToWorld(p);
    } else if (p.stamp != stamp) {
      PushPose(p);
    }
  }
}

const std::vector<ColliderProxy*>& PhysicsWorld::Bodies() {
  if (!m_bodiesValid) {
    m_bodies.clear();
    for (auto& p : m_proxies) {
      if (p->primary && p->rigidbody != nullptr) m_bodies.push_back(p.get());
    }
    m_bodiesValid = true;
  }
  return m_bodies;
}

void PhysicsWorld::ApplyPendingForces() {
  for (ColliderProxy* pp : Bodies()) {
    ColliderProxy& p = *pp;
    Rigidbody& rb = *p.rigidbody;
    if (p.motion != ColliderProxy::Motion::Dynamic || !p.inWorld) {
      rb.m_pendingForce = Vector3(0.0f);
      rb.m_pendingImpulse = Vector3(0.0f);
      continue;
    }
    if (rb.m_pendingForce != Vector3(0.0f)) {
      p.body->applyCentralForce(Bt(rb.m_pendingForce));
      p.body->activate(true);
      rb.m_pendingForce = Vector3(0.0f);
    }
    if (rb.m_pendingImpulse != Vector3(0.0f)) {
      p.body->applyCentralImpulse(Bt(rb.m_pendingImpulse));
      p.body->activate(true);
      rb.m_pendingImpulse = Vector3(0.0f);
    }
  }
}

void PhysicsWorld::PullPoses() {
  for (ColliderProxy* pp : Bodies()) {
    ColliderProxy& p = *pp;
    if (p.motion != ColliderProxy::Motion::Dynamic || !p.inWorld || !p.body->isActive()) continue;
    const btTransform& xf = p.body->getWorldTransform();
    // Unmoved (nothing pushed it, no velocity): the transform already holds this pose,
    // and writing it back would only round it and mark the object moved.
    if (xf == p.synced) continue;
    p.synced = xf;
    const Quaternion rot = glm::normalize(Gw(xf.getRotation()));
    const Vector3 pos = Gw(xf.getOrigin()) - rot * p.scaledCenter;
    Transform& t = p.object->transform();
    t.SetPositionAndRotation(pos, rot);
    p.stamp = t.changeStamp();  // our own write is not a move by game code
  }
}

// ---------------------------------------------------------------- stepping, contacts

void PhysicsWorld::Simulate(float dt) {
  m_stepsLastFrame = 0;
  if (!(dt > 0.0f)) return;
  const float step = m_world->time().fixedDeltaTime();
  m_accumulator += dt;
  // The small slack absorbs float rounding: sixty frames of 1/60 s are sixty steps.
  while (m_accumulator + 1e-6f >= step && m_stepsLastFrame < kMaxStepsPerFrame) {
    StepOnce(step);
    m_accumulator -= step;
    ++m_stepsLastFrame;
  }
  if (m_accumulator + 1e-6f >= step) m_accumulator = 0.0f;  // a stall: drop what is left
  if (m_accumulator < 0.0f) m_accumulator = 0.0f;
}

void PhysicsWorld::StepOnce(float step) {
  SyncTransforms();
  ApplyPendingForces();
  m_dynamics->stepSimulation(step, 0, step);
  PullPoses();
  CollectContacts();
}

void PhysicsWorld::CollectContacts() {
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  auto wasTouching = [this](const Key& k) { return std::binary_search(m_touching.begin(), m_touching.end(), k); };
  std::vector<Key>& now = m_touchingNext;
  now.clear();
  m_newPairs.clear();
  const int count = m_dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Key key = std::minmax(IdOf(m->getBody0()), IdOf(m->getBody1()));
    if (key.second == kNoProxyId) continue;  // a body that is not one of ours
    if (wasTouching(key)) {
      now.push_back(key);
      continue;
    }
    ColliderProxy* a = ProxyOf(m->getBody0());
    ColliderProxy* b = ProxyOf(m->getBody1());
    if (a == nullptr || b == nullptr) continue;
    bool meets = false;
    for (int j = 0; j < points && !meets; ++j) meets = m->getContactPoint(j).getDistance() <= kTouchDistance;
    if (!meets) continue;
    // One pair has one manifold for our shapes, but never report a pair twice.
    if (std::find(m_newPairs.begin(), m_newPairs.end(), key) != m_newPairs.end()) continue;
    m_newPairs.push_back(key);
    now.push_back(key);
    ColliderProxy* first = a->id < b->id ? a : b;
    ColliderProxy* second = a->id < b->id ? b : a;
    const bool trigger = first->collider->isTrigger() || second->collider->isTrigger();
    m_events.push_back(ContactEvent{first->object->ref(), second->object->ref(), trigger});
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  m_touching.swap(now);
}

void PhysicsWorld::Deliver(GameObject& target, GameObject& other, bool trigger) {
  GameObjectRef otherRef = other.ref();
  for (std::size_t i = 0; i < target.components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(target.components()[i].get());
    if (b == nullptr || !b->isActiveAndEnabled()) continue;
    if (!otherRef) return;
    if (!b->started()) {
      // Its set-up has not run yet (it was made this frame): it hears of the contact
      // right after its Start.
      m_deferred.push_back(DeferredEvent{target.ref(b), otherRef, trigger});
      continue;
    }
    if (trigger) {
      b->OnTriggerEnter(*otherRef);
    } else {
      b->OnCollisionEnter(*otherRef);
    }
  }
}

void PhysicsWorld::DispatchContactEvents() {
  std::vector<ContactEvent> events;
  events.swap(m_events);
  for (const ContactEvent& e : events) {
    if (GameObject* a = e.a.get()) {
      if (GameObject* b = e.b.get()) Deliver(*a, *b, e.trigger);
    }
    if (GameObject* b = e.b.get()) {
      if (GameObject* a = e.a.get()) Deliver(*b, *a, e.trigger);
    }
  }
}

void PhysicsWorld::DispatchDeferredEvents() {
  if (m_deferred.empty()) return;
  std::vector<DeferredEvent> events;
  events.swap(m_deferred);
  for (const DeferredEvent& e : events) {
    Behaviour* b = e.target.get();
    GameObject* other = e.other.get();
    if (b == nullptr || other == nullptr || !b->started() || !b->isActiveAndEnabled()) continue;
    if (e.trigger) {
      b->OnTriggerEnter(*other);
    } else {
      b->OnCollisionEnter(*other);
    }
  }
}

}  // namespace gw
