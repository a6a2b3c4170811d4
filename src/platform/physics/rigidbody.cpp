/*
 * Holds a body's settings, motion and queued forces, and hands them to a Bullet body when a
 * dynamic one exists. Mass, drag, gravity and kinematic changes go through Touch, which marks the
 * proxy dirty for a later rebuild, while velocities and axis factors are written straight into the
 * live body. Forces are only summed here, in pending fields that the physics world applies.
 * Numeric input that is not finite is dropped silently.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider_proxy.h"
#include "platform/physics/physics_world.h"

namespace gw {

namespace {
btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Gw(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Null covers three cases: no proxy, no body in it, or a motion other than Dynamic. Callers then
// work on the stored fields alone.
btRigidBody* LiveBody(ColliderProxy* p) {
  return (p != nullptr && p->body && p->motion == ColliderProxy::Motion::Dynamic) ? p->body.get() : nullptr;
}
}  // namespace

void Rigidbody::OnAttach() { world().physics().OnRigidbodyAttached(*this); }

void Rigidbody::OnDetach() { world().physics().OnRigidbodyDetached(*this); }

void Rigidbody::Touch() {
  ++m_version;
  if (m_proxy != nullptr) world().physics().MarkDirty(m_proxy);
}

void Rigidbody::SetMass(float mass) {
  // Zero must stay out because Bullet reads zero mass as a static body. An unchanged mass returns
  // early to spare a rebuild.
  if (!std::isfinite(mass) || mass <= 0.0f || mass == m_mass) return;
  m_mass = mass;
  Touch();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == m_isKinematic) return;
  // Carry the motion across the switch: a body let go after a lunge starts at rest.
  m_velocity = velocity();
  m_angularVelocity = angularVelocity();
  if (kinematic) {
    m_velocity = Vector3(0.0f);
    m_angularVelocity = Vector3(0.0f);
  }
  m_isKinematic = kinematic;
  Touch();
}

void Rigidbody::SetUseGravity(bool gravity) {
  if (gravity == m_useGravity) return;
  m_useGravity = gravity;
  Touch();
}

void Rigidbody::SetLinearFactor(const Vector3& factor) {
  if (!Finite(factor) || factor == m_linearFactor) return;
  m_linearFactor = factor;
  if (btRigidBody* b = LiveBody(m_proxy)) {
    b->setLinearFactor(Bt(factor));
    // A frozen axis must also lose the speed it had along it.
    b->setLinearVelocity(b->getLinearVelocity() * Bt(factor));
  } else {
    ++m_version;
  }
}

void Rigidbody::SetAngularFactor(const Vector3& factor) {
  if (!Finite(factor) || factor == m_angularFactor) return;
  m_angularFactor = factor;
  if (btRigidBody* b = LiveBody(m_proxy)) {
    b->setAngularFactor(Bt(factor));
    b->setAngularVelocity(b->getAngularVelocity() * Bt(factor));
  } else {
    ++m_version;
  }
}

void Rigidbody::FreezePositionY(bool freeze) {
  Vector3 f = m_linearFactor;
  // Unfreezing sets 1, not the earlier factor: (1, 0.5, 1) frozen and released ends as (1, 1, 1).
  f.y = freeze ? 0.0f : 1.0f;
  SetLinearFactor(f);
}

void Rigidbody::FreezeRotation(bool freeze) { SetAngularFactor(Vector3(freeze ? 0.0f : 1.0f)); }

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return;
  m_drag = drag;
  Touch();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return;
  m_angularDrag = drag;
  Touch();
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = LiveBody(m_proxy)) return Gw(b->getLinearVelocity());
  return m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Finite(v)) return;
  m_velocity = v;
  if (btRigidBody* b = LiveBody(m_proxy)) {
    // Bullet's setter does not apply the factor, so it is masked here: (3, 5, 0) under (1, 0, 1)
    // becomes (3, 0, 0). The body is then woken, since a sleeping one would not move.
    b->setLinearVelocity(Bt(v) * b->getLinearFactor());
    b->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = LiveBody(m_proxy)) return Gw(b->getAngularVelocity());
  return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Finite(w)) return;
  m_angularVelocity = w;
  if (btRigidBody* b = LiveBody(m_proxy)) {
    b->setAngularVelocity(Bt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Finite(force) || m_isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      m_pendingForce += force;
      break;
    case ForceMode::Acceleration:
      // Scaling by mass cancels the later division: at mass 2, an acceleration of 3 queues a force
      // of 6. The mass is read now, so a later SetMass does not rescale it.
      m_pendingForce += force * m_mass;
      break;
    case ForceMode::Impulse:
      m_pendingImpulse += force;
      break;
    case ForceMode::VelocityChange:
      m_pendingImpulse += force * m_mass;
      break;
  }
}

}  // namespace gw
