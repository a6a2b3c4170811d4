/*
 * Stores collider settings and counts the changes that call for a new physics shape. Attaching and
 * detaching register the collider with PhysicsWorld and remove it. Setters that alter the shape or
 * trigger role raise the version through Touch; PhysicsWorld compares it in SyncTransforms and
 * rebuilds the body then, not at the call.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace gw {

namespace {
// NaN and infinity become 0 too, not just negatives.
float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

void Collider::OnAttach() { world().physics().AddCollider(*this); }

void Collider::OnDetach() { world().physics().RemoveCollider(*this); }

// No Touch: SyncTransforms reads the flag itself, and taking the body out or putting it back needs
// no rebuild.
void Collider::SetEnabled(bool enabled) { m_enabled = enabled; }

void Collider::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  Touch();
}

void Collider::SetCenter(const Vector3& center) {
  if (center == m_center) return;
  m_center = center;
  Touch();
}

void SphereCollider::SetRadius(float radius) {
  radius = NonNegative(radius);
  if (radius == m_radius) return;
  m_radius = radius;
  Touch();
}

void CapsuleCollider::SetRadius(float radius) {
  radius = NonNegative(radius);
  if (radius == m_radius) return;
  m_radius = radius;
  Touch();
}

void CapsuleCollider::SetHeight(float height) {
  height = NonNegative(height);
  if (height == m_height) return;
  m_height = height;
  Touch();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2 || axis == m_direction) return;
  m_direction = axis;
  Touch();
}

void BoxCollider::SetSize(const Vector3& size) {
  const Vector3 s(NonNegative(size.x), NonNegative(size.y), NonNegative(size.z));
  if (s == m_size) return;
  m_size = s;
  Touch();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
  m_mesh = std::move(mesh);
  Touch();
}

}  // namespace gw
