#pragma once

// Internal to the physics module: the Bullet side of one Collider.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/vector.h"

namespace gw {

class Collider;
class GameObject;
class Rigidbody;

struct ColliderProxy {
  enum class Motion { Static, Kinematic, Dynamic };

  std::uint64_t id = 0;
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;  // the Rigidbody on the same object, if any
  std::uint64_t bodyOwnerId = 0;   // nearest object up the chain (self included) with a Rigidbody
  Motion motion = Motion::Static;
  bool primary = false;            // this collider is its Rigidbody's simulated shape

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btRigidBody> body;

  bool inWorld = false;
  bool dirty = true;
  std::uint32_t colliderVersion = 0;
  std::uint32_t rigidbodyVersion = 0;
  std::uint64_t stamp = 0;
  // The body's pose as last exchanged with the transform (pushed or pulled): a body the
  // step left where it was is not written back.
  btTransform synced = btTransform::getIdentity();
  Vector3 builtScale{1.0f};
  Vector3 scaledCenter{0.0f};
  // Shape size as built, for the "ray starts inside" test: sphere (r), capsule
  // (r, half segment, axis), box (half extents).
  Vector3 dims{0.0f};
  int axis = 1;
};

}  // namespace gw
