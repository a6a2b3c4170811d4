#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace gw {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a GameObject relative to its parent, with the world
// values derived on demand (cached until something up the chain changes).
// Conventions: left-handed, y up; forward is rotation * (0,0,1). Euler angles are
// degrees, read back in [0, 360).
class Transform {
 public:
  explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *m_gameObject; }

  // Local values (relative to the parent).
  const Vector3& localPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  const Vector3& localScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& s);
  // Both local values at once (one change, as an animated joint writes them).
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  // World scale as the product of the scales up the chain (exact without skew).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  // Moves by `delta`, given in the object's own axes (Self) or the world's.
  void Translate(const Vector3& delta, Space space = Space::Self);
  // Turns by Euler degrees about the object's own axes (Self) or the world's.
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns so that forward points at `worldPoint`, keeping up toward `worldUp`.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  // Directions are rotated only (no scale, no translation).
  Vector3 TransformDirection(const Vector3& localDirection) const;
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  // Hierarchy. SetParent keeps the world pose by default; a parent that is this object or
  // one of its descendants is refused (returns false), so the tree never gets a cycle.
  Transform* parent() const { return m_parent; }
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  std::size_t childCount() const { return m_children.size(); }
  Transform* GetChild(std::size_t index) const;
  const std::vector<Transform*>& children() const { return m_children; }
  // A direct child by name, or a path of names through the tree ("Body/Head"),
  // inactive children included. nullptr when there is none.
  Transform* Find(std::string_view nameOrPath) const;
  // The first descendant (depth first, any depth) with this name.
  Transform* FindDescendant(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Grows whenever the world pose of this transform changes (own or an ancestor's
  // change); the physics sync compares it to know what game code moved.
  std::uint64_t changeStamp() const;

 private:
  friend class World;
  static std::uint64_t NextStamp();
  void MarkChanged();
  void UpdateWorld() const;

  GameObject* m_gameObject;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vector3 m_localPosition{0.0f};
  Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_localScale{1.0f};
  std::uint64_t m_localStamp = NextStamp();

  mutable std::uint64_t m_cachedStamp = 0;
  mutable Vector3 m_worldPosition{0.0f};
  mutable Quaternion m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 m_worldScale{1.0f};
};

}  // namespace gw
