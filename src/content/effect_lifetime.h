#pragma once

// A one-shot effect that removes itself after its lifetime (scaled time, so a paused
// game keeps its smoke hanging in the air). A lifetime of 0 or less keeps it until its
// parent or scene goes.

#include "platform/core/component.h"

namespace gw::content {

class EffectLifetime : public Behaviour {
 public:
  explicit EffectLifetime(float fLifeTime = 1.0f) : m_fLifeTime(fLifeTime) {}
  void Update() override;

  float m_fLifeTime;
  float m_fAge = 0.0f;
};

}  // namespace gw::content
