/*
 * Derives scaled and unscaled time from one raw delta: at scale 0.5, a raw 0.02 gives a deltaTime
 * of 0.01 while unscaled time gains the full 0.02.
 */
#include "platform/core/time.h"

#include <cmath>

namespace gw {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) return;
  m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
  if (!std::isfinite(step) || step <= 0.0f) return;
  m_fixedDeltaTime = step;
}

void Time::BeginFrame(float rawDt) {
  if (!std::isfinite(rawDt) || rawDt < 0.0f) rawDt = 0.0f;
  m_unscaledDeltaTime = rawDt;
  m_deltaTime = rawDt * m_timeScale;
  m_time += m_deltaTime;
  m_unscaledTime += rawDt;
  ++m_frameCount;
}

}  // namespace gw
