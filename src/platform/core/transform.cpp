/*
 * Stores local position, rotation and scale as the source of truth and works out world values
 * lazily. Setters write the local fields and take a fresh stamp through MarkChanged; world getters
 * go through UpdateWorld, which recomputes when the newest stamp on the parent chain differs from
 * the cached one. World setters first convert their value into the parent's space. SetParent edits
 * both sides of the link, then lets the GameObject refresh the state it inherits.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/game_object.h"
#include "platform/math/euler.h"

namespace gw {

// One counter serves all transforms, so stamps from different levels of a chain can be compared.
// The first stamp handed out is 2, so a new transform never matches its initial m_cachedStamp of 0
// and computes its world values on first read.
std::uint64_t Transform::NextStamp() {
  static std::atomic<std::uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// A zero scale has no inverse; that axis gives 0 instead of infinity, so (2, 0, 1) becomes (0.5,
// 0, 1).
Vector3 SafeInverseScale(const Vector3& s) {
  auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
  return Vector3(inv(s.x), inv(s.y), inv(s.z));
}
}  // namespace

// A change only stamps this transform; descendants see it through changeStamp(), which
// takes the newest stamp up the chain. Moving a zombie thus costs the same whatever
// its rig hangs below it.
void Transform::MarkChanged() { m_localStamp = NextStamp(); }

// With a local stamp of 7, a parent at 12 and a grandparent at 9 the result is 12. The cost grows
// with the depth of the chain, not with the number of descendants.
std::uint64_t Transform::changeStamp() const {
  std::uint64_t s = m_localStamp;
  for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) s = std::max(s, p->m_localStamp);
  return s;
}

void Transform::UpdateWorld() const {
  const std::uint64_t stamp = changeStamp();
  if (stamp == m_cachedStamp) return;
  if (m_parent == nullptr) {
    m_worldPosition = m_localPosition;
    m_worldRotation = m_localRotation;
    m_worldScale = m_localScale;
  } else {
    // The parent's cached world fields are read directly below, so they must be brought up to date
    // first.
    m_parent->UpdateWorld();
    // Normalizing at each level keeps rounding errors from building up along a deep chain.
    m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
    m_worldScale = m_parent->m_worldScale * m_localScale;
    // Scale, then rotate, then offset: under an unrotated parent at (10, 0, 0) with scale 2, a
    // local (1, 0, 0) lands at (12, 0, 0).
    m_worldPosition =
        m_parent->m_worldPosition + m_parent->m_worldRotation * (m_parent->m_worldScale * m_localPosition);
  }
  m_cachedStamp = stamp;
}

void Transform::SetLocalPosition(const Vector3& p) {
  m_localPosition = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalized on the way in, so that rotations multiplied up frame after frame do not drift away
  // from unit length.
  m_localRotation = glm::normalize(q);
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  m_localPosition = p;
  m_localRotation = glm::normalize(q);
  MarkChanged();
}

Vector3 Transform::localEulerAngles() const { return QuaternionToEuler(m_localRotation); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

void Transform::SetLocalScale(const Vector3& s) {
  m_localScale = s;
  MarkChanged();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return m_worldPosition;
}

void Transform::SetPosition(const Vector3& p) {
  if (m_parent == nullptr) {
    SetLocalPosition(p);
  } else {
    SetLocalPosition(m_parent->InverseTransformPoint(p));
  }
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  if (m_parent == nullptr) {
    SetLocalRotation(q);
  } else {
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // wanted rotation, in that order.
    SetLocalRotation(glm::inverse(m_parent->rotation()) * q);
  }
}

Vector3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return m_worldScale;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (m_parent == nullptr) {
    m_localPosition = p;
    m_localRotation = glm::normalize(q);
    MarkChanged();
    return;
  }
  SetRotation(q);
  SetPosition(p);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::Translate(const Vector3& delta, Space space) {
  // A Self delta is rotated but not scaled: (0, 0, 2) moves two world units forward whatever the
  // object's scale.
  const Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

// The side of the multiplication picks the axes: q on the right turns about the object's own axes,
// q on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion q = EulerToQuaternion(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(m_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  // An axis of zero length names no direction to turn about, so the call does nothing.
  if (glm::length(axis) < 1e-12f) return;
  const Quaternion q = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(m_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;  // already there: no direction to face
  SetRotation(LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  UpdateWorld();
  return m_worldPosition + m_worldRotation * (m_worldScale * p);
}

// Undoes TransformPoint in reverse order: subtract the position, unrotate, unscale. On an axis
// with zero world scale the result is 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  UpdateWorld();
  return SafeInverseScale(m_worldScale) * (glm::inverse(m_worldRotation) * (p - m_worldPosition));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

Matrix4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  Matrix4 m = glm::mat4_cast(m_worldRotation);
  // Scaling the rotation's columns and then setting the translation column gives the same mapping
  // as TransformPoint.
  m[0] *= m_worldScale.x;
  m[1] *= m_worldScale.y;
  m[2] *= m_worldScale.z;
  m[3] = Vector4(m_worldPosition, 1.0f);
  return m;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return true;
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return false;
  // The world pose has to be read before the link changes, since UpdateWorld follows m_parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  if (m_parent != nullptr) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  m_parent = parent;
  if (parent != nullptr) parent->m_children.push_back(this);
  // Without worldPositionStays the local values are kept, so the object moves to the same offset
  // under its new parent.
  if (worldPositionStays) {
    if (parent == nullptr) {
      m_localPosition = worldPos;
      m_localRotation = worldRot;
      m_localScale = worldScale;
    } else {
      m_localPosition = parent->InverseTransformPoint(worldPos);
      m_localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      // Worked out per axis: a world scale of 4 under a parent of scale 2 becomes a local 2.
      m_localScale = SafeInverseScale(parent->lossyScale()) * worldScale;
    }
  }
  // Needed even when the local values stay the same, because the world pose now depends on another
  // chain.
  MarkChanged();
  // Comes last, as it reads the new parent's flags and may run Awake, which should see the
  // finished link and pose.
  m_gameObject->OnParentChanged();
  return true;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_parent != nullptr) t = t->m_parent;
  return t;
}

Transform* Transform::GetChild(std::size_t index) const {
  return index < m_children.size() ? m_children[index] : nullptr;
}

// Takes the first child that matches each part and does not backtrack to a later sibling of the
// same name. An empty path gives nullptr, while a trailing slash is harmless: "Body/" finds Body.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    Transform* next = nullptr;
    for (Transform* c : current->m_children) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::FindDescendant(std::string_view name) const {
  for (Transform* c : m_children) {
    if (c->gameObject().name() == name) return c;
    if (Transform* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

// Strict: a transform is not a child of itself, which is why SetParent tests for that case
// separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace gw
