#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

struct ColliderProxy;

// A collision shape on an object. Without a Rigidbody on the same object it is static;
// with one it moves with that body (dynamic or kinematic). A trigger reports overlaps
// (OnTriggerEnter) and never pushes anything. Switching it off takes it out of contacts,
// ray casts and overlaps until it is switched on again.
class Collider : public Component {
 public:
  enum class Kind { Sphere, Capsule, Box, Mesh };

  Kind kind() const { return m_kind; }
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape's centre in the object's own axes (scaled with the object).
  const Vector3& center() const { return m_center; }
  void SetCenter(const Vector3& center);

  // Grows with every change that needs the physics shape rebuilt.
  std::uint32_t version() const { return m_version; }
  ColliderProxy* proxy() const { return m_proxy; }

 protected:
  explicit Collider(Kind kind) : m_kind(kind) {}
  void Touch() { ++m_version; }
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class PhysicsWorld;
  Kind m_kind;
  bool m_enabled = true;
  bool m_isTrigger = false;
  Vector3 m_center{0.0f};
  std::uint32_t m_version = 1;
  ColliderProxy* m_proxy = nullptr;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : Collider(Kind::Sphere), m_radius(radius) {}
  float radius() const { return m_radius; }
  // Negative radii count as 0 (a shrinking blast reaches nothing, never a bad shape).
  void SetRadius(float radius);

 private:
  float m_radius;
};

// Height is the full height, caps included, along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1)
      : Collider(Kind::Capsule), m_radius(radius), m_height(height), m_direction(direction) {}
  float radius() const { return m_radius; }
  void SetRadius(float radius);
  float height() const { return m_height; }
  void SetHeight(float height);
  int direction() const { return m_direction; }
  void SetDirection(int axis);

 private:
  float m_radius;
  float m_height;
  int m_direction;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const Vector3& size = Vector3(1.0f)) : Collider(Kind::Box), m_size(size) {}
  const Vector3& size() const { return m_size; }
  void SetSize(const Vector3& size);

 private:
  Vector3 m_size;
};

// Triangles for a static mesh collider (walls, buildings, ground), in the object's
// own space.
struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// A static triangle mesh. On an object with a Rigidbody it can only be kinematic.
class MeshCollider : public Collider {
 public:
  explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh = nullptr)
      : Collider(Kind::Mesh), m_mesh(std::move(mesh)) {}
  const std::shared_ptr<const TriangleMesh>& mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

 private:
  std::shared_ptr<const TriangleMesh> m_mesh;
};

}  // namespace gw
