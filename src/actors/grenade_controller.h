#pragma once

// A thrown grenade: flies off with one push, beeps ever faster for four seconds, then
// blows up. For a tenth of a second its enlarged sphere hurts every zombie it touches.
// While it is live the zombies run toward it.

#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace gw {

struct AudioClip;
class Rigidbody;
class SphereCollider;

class GrenadeController : public Behaviour {
 public:
  static constexpr float kThrowForce = 800.0f;
  static constexpr float kFuse = 4.0f;
  static constexpr float kBlastRadius = 7.0f;
  static constexpr float kBlastWindow = 0.1f;
  static constexpr int kBeeps = 15;
  // The fuse time after which each beep slot sounds.
  static const std::array<float, kBeeps> kBeepTimes;

  // The beep slot of a fuse time (the highest threshold it exceeds), -1 below the first.
  static int BeepSlot(float fBombTimer);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  SphereCollider* m_pCollider = nullptr;
  Rigidbody* m_pRigibody = nullptr;
  float m_fBombTimer = 0.0f;
  bool m_bBombTimer = true;
  bool m_bBeepSnd = false;
  std::array<bool, kBeeps> m_bBeep{};
  bool m_bBomb = false;
  float m_fBombCount = 0.0f;
  std::shared_ptr<const AudioClip> m_acBeep;
  std::shared_ptr<const AudioClip> m_acBomb;

 private:
  void Blast(GameObject& other);
  bool m_bGone = false;
  // Zombies already caught: one blast hurts each once, however it touches them.
  std::vector<GameObjectRef> m_Hit;
};

}  // namespace gw
