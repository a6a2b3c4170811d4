/*
 * Holds the current input state in static maps keyed by name, written by the setters and read by
 * the getters. For keys and the pointer, a setter compares the new state with the held one and
 * raises a down or up edge on a change. Edges stay set until EndFrame() drops them, so it has to
 * run after the frame's readers. Nothing here locks, so calls from several threads need outside
 * synchronisation.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace gw {

std::map<std::string, StickState, std::less<>> Input::s_Sticks;
std::map<std::string, Input::KeyState, std::less<>> Input::s_Keys;
std::map<std::string, float, std::less<>> Input::s_Axes;
Input::KeyState Input::s_Pointer;
float Input::s_fPointerX = 0.0f;
float Input::s_fPointerY = 0.0f;

namespace {

// The finite test comes first because std::clamp would pass NaN through. 1.5 gives 1 and -3 gives
// -1, but infinity gives 0, not a limit.
float ClampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// Indexed by the numeric TouchPhase, so the order must follow the enum: entry 3 is "ended".
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "none"};

}  // namespace

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
  for (int i = 0; i < 5; ++i) {
    if (name == kPhaseNames[i]) return static_cast<TouchPhase>(i);
  }
  if (name == "notouch" || name == "no touch") return TouchPhase::NoTouch;
  return std::nullopt;
}

const char* TouchPhaseName(TouchPhase phase) {
  const int i = static_cast<int>(phase);
  // A number cast to TouchPhase may lie outside the table; it reads as "none".
  return i >= 0 && i < 5 ? kPhaseNames[i] : "none";
}

void Input::SetStick(const std::string& name, float x, float y, TouchPhase phase) {
  StickState& s = s_Sticks[name];
  s.m_ePhase = phase;
  // An untouched stick rests at the centre.
  s.m_fHorizontal = phase == TouchPhase::NoTouch ? 0.0f : ClampAxis(x);
  s.m_fVertical = phase == TouchPhase::NoTouch ? 0.0f : ClampAxis(y);
}

StickState Input::GetStick(const std::string& name) {
  // Uses find(), not operator[], so that asking for an unknown name adds no entry.
  auto it = s_Sticks.find(name);
  return it == s_Sticks.end() ? StickState{} : it->second;
}

TouchPhase Input::GetStickPhase(const std::string& name) { return GetStick(name).m_ePhase; }

float Input::GetStickAxis(const std::string& stick, const std::string& axis) {
  const StickState s = GetStick(stick);
  if (axis == "Horizontal") return s.m_fHorizontal;
  if (axis == "Vertical") return s.m_fVertical;
  return 0.0f;
}

void Input::SetKey(const std::string& key, bool down) {
  KeyState& k = s_Keys[key];
  // Repeated "down" calls while the key is held raise no new edge. A press and release within one
  // frame leaves both down and up set with held false, so a short tap is still seen.
  if (down && !k.held) k.down = true;
  if (!down && k.held) k.up = true;
  k.held = down;
}

bool Input::GetKey(const std::string& key) {
  auto it = s_Keys.find(key);
  return it != s_Keys.end() && it->second.held;
}

bool Input::GetKeyDown(const std::string& key) {
  auto it = s_Keys.find(key);
  return it != s_Keys.end() && it->second.down;
}

bool Input::GetKeyUp(const std::string& key) {
  auto it = s_Keys.find(key);
  return it != s_Keys.end() && it->second.up;
}

void Input::SetAxis(const std::string& axis, float value) { s_Axes[axis] = ClampAxis(value); }

float Input::GetAxis(const std::string& axis) {
  auto it = s_Axes.find(axis);
  return it == s_Axes.end() ? 0.0f : it->second;
}

void Input::SetPointer(float x, float y, bool pressed) {
  s_fPointerX = std::isfinite(x) ? x : 0.0f;
  s_fPointerY = std::isfinite(y) ? y : 0.0f;
  if (pressed && !s_Pointer.held) s_Pointer.down = true;
  if (!pressed && s_Pointer.held) s_Pointer.up = true;
  s_Pointer.held = pressed;
}

float Input::PointerX() { return s_fPointerX; }
float Input::PointerY() { return s_fPointerY; }
bool Input::PointerPressed() { return s_Pointer.held; }
bool Input::PointerDown() { return s_Pointer.down; }
bool Input::PointerUp() { return s_Pointer.up; }

void Input::EndFrame() {
  for (auto& [name, k] : s_Keys) k.down = k.up = false;
  s_Pointer.down = s_Pointer.up = false;
  // Moved and Stationary last until the next SetStick(). An ended stick keeps its last deflection
  // for readers during its final frame and loses it here.
  for (auto& [name, s] : s_Sticks) {
    if (s.m_ePhase == TouchPhase::Began) {
      s.m_ePhase = TouchPhase::Stationary;
    } else if (s.m_ePhase == TouchPhase::Ended) {
      s = StickState{};
    }
  }
}

void Input::Reset() {
  s_Sticks.clear();
  s_Keys.clear();
  s_Axes.clear();
  s_Pointer = KeyState{};
  s_fPointerX = s_fPointerY = 0.0f;
}

}  // namespace gw
