#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/math/vector.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;

namespace gw {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class World;
struct ColliderProxy;

// Bit i selects layer i.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  GameObjectRef gameObject;
  Collider* collider = nullptr;  // valid while gameObject is
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
};

// The Bullet world behind one World. Physics runs in fixed steps of
// Time::fixedDeltaTime() (1/60 s by default): each frame adds its scaled delta to an
// accumulator and runs as many whole steps as it holds, at most kMaxStepsPerFrame
// (the rest is dropped so a long stall cannot snowball). Before every step the poses
// that game code set are pushed into Bullet; after it the dynamic bodies' poses are
// pulled back into their transforms.
class PhysicsWorld {
 public:
  static constexpr int kMaxStepsPerFrame = 4;

  explicit PhysicsWorld(World& world);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  Vector3 gravity() const { return m_gravity; }
  void SetGravity(const Vector3& g);
  // Pairs of layers that never touch (no contacts, no callbacks).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Frame entry points (World::Step calls these).
  void Simulate(float dt);
  void DispatchContactEvents();
  // Delivers the contact callbacks held for behaviours that had not started yet; the
  // world calls this right after the Start pass.
  void DispatchDeferredEvents();
  int stepsLastFrame() const { return m_stepsLastFrame; }

  // The closest hit along the ray within maxDistance on the layers of `mask`. A ray never
  // hits a collider it starts inside, nor triggers unless `hitTriggers`.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit = nullptr,
               LayerMask mask = kAllLayers, bool hitTriggers = false);
  // Every hit along the ray, nearest first, with the same rules.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     LayerMask mask = kAllLayers, bool hitTriggers = false);
  // The objects whose enabled colliders overlap the sphere, each once, in creation order.
  std::vector<GameObjectRef> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kAllLayers,
                                           bool includeTriggers = true);

  // Pushes every pose that game code changed into Bullet (also done before queries).
  void SyncTransforms();

  // Called by Collider / Rigidbody.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void OnRigidbodyAttached(Rigidbody& rb);
  void OnRigidbodyDetached(Rigidbody& rb);
  // Rebuilds what depends on a collider's or body's settings at the next sync.
  void MarkDirty(ColliderProxy* proxy);
  // An object was re-parented: its colliders and those below it may belong to another body now.
  void OnHierarchyChanged(GameObject& root);

  std::size_t colliderCount() const { return m_proxies.size(); }
  // Contact pairs touching after the last step.
  std::size_t touchingPairCount() const { return m_touching.size(); }
  // The Bullet world itself, for engine diagnostics and tuning only.
  btDiscreteDynamicsWorld& bulletWorld() { return *m_dynamics; }

 private:
  struct ContactEvent {
    GameObjectRef a;
    GameObjectRef b;
    bool trigger;
  };
  struct DeferredEvent {
    Ref<Behaviour> target;
    GameObjectRef other;
    bool trigger;
  };

  void StepOnce(float step);
  void Rebuild(ColliderProxy& p);
  void AddToWorld(ColliderProxy& p);
  void RemoveFromWorld(ColliderProxy& p);
  void RemoveFromWorldKeepContacts(ColliderProxy& p);
  void PushPose(ColliderProxy& p);
  void PullPoses();
  void CollectContacts();
  void ApplyPendingForces();
  void Deliver(GameObject& target, GameObject& other, bool trigger);
  ColliderProxy* FindProxy(const Collider& c) const;
  bool PointInside(const ColliderProxy& p, const Vector3& point) const;

  World* m_world;
  Vector3 m_gravity{0.0f, -9.81f, 0.0f};
  std::array<LayerMask, 32> m_layerMatrix;  // bit j of row i: layers i and j collide
  float m_accumulator = 0.0f;
  int m_stepsLastFrame = 0;
  std::uint64_t m_nextProxyId = 1;

  std::unique_ptr<btCollisionConfiguration> m_config;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> m_capsuleBox;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> m_boxCapsule;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_broadphase;
  std::unique_ptr<btConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
  std::unique_ptr<btOverlapFilterCallback> m_filter;

  std::vector<std::unique_ptr<ColliderProxy>> m_proxies;  // creation order
  // The proxies that are their Rigidbody's simulated shape, in creation order: the
  // per-step force and pose passes walk only these. Rebuilt after any proxy changes.
  const std::vector<ColliderProxy*>& Bodies();
  std::vector<ColliderProxy*> m_bodies;
  bool m_bodiesValid = false;
  // Pairs of proxy ids (lower first) in contact after the last step, sorted.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> m_touching;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> m_touchingNext;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> m_newPairs;
  std::vector<ContactEvent> m_events;
  std::vector<DeferredEvent> m_deferred;
};

}  // namespace gw
