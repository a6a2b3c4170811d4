#pragma once

#include <cstdint>

namespace gw {

// The frame clock of one world. Every gameplay timer adds deltaTime, which is the raw
// frame time multiplied by the time scale; pausing sets the scale to 0.
class Time {
 public:
  float deltaTime() const { return m_deltaTime; }
  float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  float timeScale() const { return m_timeScale; }
  // Negative or non-finite scales are refused (kept as they were): they would run
  // every timer backwards or poison it with NaN.
  void SetTimeScale(float scale);
  // Frames begun so far; the first frame is number 1.
  std::uint64_t frameCount() const { return m_frameCount; }
  // Scaled and unscaled seconds since the world started.
  double time() const { return m_time; }
  double unscaledTime() const { return m_unscaledTime; }
  // The fixed physics step in seconds.
  float fixedDeltaTime() const { return m_fixedDeltaTime; }
  void SetFixedDeltaTime(float step);

  // Starts a frame with the given raw frame time (negative or non-finite counts as 0).
  void BeginFrame(float rawDt);

 private:
  float m_deltaTime = 0.0f;
  float m_unscaledDeltaTime = 0.0f;
  float m_timeScale = 1.0f;
  float m_fixedDeltaTime = 1.0f / 60.0f;
  std::uint64_t m_frameCount = 0;
  double m_time = 0.0;
  double m_unscaledTime = 0.0;
};

}  // namespace gw
