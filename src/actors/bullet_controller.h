#pragma once

// A fired bullet: flies straight along its own forward axis at 50 units per second,
// hurts the first zombie it touches (a sniper bullet flies on through), sets off car
// alarms and removes itself on anything else or after 3 seconds. A shotgun bullet is an
// invisible sphere that sweeps the path ahead and shrinks to nothing.

#include <cstdint>
#include <vector>

#include "data/enums.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace gw {

class MeshRenderer;
class SphereCollider;

class bulletController : public Behaviour {
 public:
  static constexpr float kSpeed = 50.0f;
  static constexpr float kLifeTime = 3.0f;
  static constexpr float kShotgunRadius = 1.9f;
  static constexpr float kShotgunRaise = 8.0f;
  static constexpr float kShotgunCentre = 1.4f;
  static constexpr float kShotgunHold = 0.1f;
  static constexpr float kShotgunShrink = 25.0f;

  // The damage the nth zombie of one bullet takes from a computed hit of nDamage: whole
  // for the first, then (nDamage / n) x 1.8 in whole numbers (90 %, 60 %, ...).
  static int PiercedDamage(int nDamage, int nHitPieced);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  void SetAccurate(int n) { m_nAccurate = n; }
  int GetAccurate() const { return m_nAccurate; }

  BulletType m_eType = BulletType::e_NORMAL;
  float totalTime = 0.0f;
  MeshRenderer* m_Renderer = nullptr;
  SphereCollider* m_Collider = nullptr;
  float bulletColCenter = 0.0f;
  int32_t m_nHitPiecedCount = 0;
  int32_t m_nAccurate = 100;

 private:
  void OnContact(GameObject& other);
  // What lies on this frame's stretch of the path: static walls and cars meet a moving
  // trigger only this way, and a fast step cannot pass through a zombie.
  void SweepPath(float fDistance);
  bool m_bGone = false;
  // Zombies already hit, so a zombie met by both the sweep and the trigger (or through
  // two of its colliders) counts once.
  std::vector<GameObjectRef> m_Hit;  // destroyed this frame: later contacts of the frame are ignored
};

}  // namespace gw
