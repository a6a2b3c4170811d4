#pragma once

// A punch: a short-lived sphere in front of the character that hurts every zombie it
// touches during its tenth of a second.

#include <array>
#include <memory>

#include "platform/core/component.h"

namespace gw {

struct AudioClip;

class PunchController : public Behaviour {
 public:
  static constexpr float kLifeTime = 0.1f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  float m_fLifeTime = kLifeTime;
  std::array<std::shared_ptr<const AudioClip>, 4> m_acHit{};

 private:
  void OnContact(GameObject& other);
  bool m_bGone = false;
};

}  // namespace gw
