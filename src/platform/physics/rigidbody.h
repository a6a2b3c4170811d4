#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

struct ColliderProxy;

enum class ForceMode {
  Force,           // mass x distance / s^2, spread over the next physics step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // an instant change of momentum
  VelocityChange,  // an instant change of velocity, ignoring mass
};

// Makes the colliders of its object move: dynamic (simulated: gravity, forces,
// contacts) or kinematic (moved only by setting the transform, pushing dynamic bodies
// out of the way). Game code may set the transform of either at any time; the new
// pose is pushed into the simulation before the next step.
class Rigidbody : public Component {
 public:
  float mass() const { return m_mass; }
  void SetMass(float mass);
  bool isKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool gravity);
  // Per-axis factors of the motion the simulation may apply: (1,0,1) freezes the
  // vertical position, an angular (0,1,0) keeps a character upright.
  const Vector3& linearFactor() const { return m_linearFactor; }
  void SetLinearFactor(const Vector3& factor);
  const Vector3& angularFactor() const { return m_angularFactor; }
  void SetAngularFactor(const Vector3& factor);
  void FreezePositionY(bool freeze);
  void FreezeRotation(bool freeze);  // all three axes
  float drag() const { return m_drag; }
  void SetDrag(float drag);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& w);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  std::uint32_t version() const { return m_version; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class PhysicsWorld;
  void Touch();

  float m_mass = 1.0f;
  bool m_isKinematic = false;
  bool m_useGravity = true;
  Vector3 m_linearFactor{1.0f};
  Vector3 m_angularFactor{1.0f};
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  Vector3 m_velocity{0.0f};
  Vector3 m_angularVelocity{0.0f};
  Vector3 m_pendingForce{0.0f};    // newtons until the next step
  Vector3 m_pendingImpulse{0.0f};  // momentum, applied before the next step
  std::uint32_t m_version = 1;
  ColliderProxy* m_proxy = nullptr;  // the simulated body, once one exists
};

}  // namespace gw
