#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Touch phase of an on-screen stick; the numbers are the ones gameplay compares with.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, NoTouch = 4 };

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);  // "began", "moved", …
const char* TouchPhaseName(TouchPhase phase);

struct StickState {
  float m_fHorizontal = 0.0f;
  float m_fVertical = 0.0f;
  TouchPhase m_ePhase = TouchPhase::NoTouch;
};

// Everything the player's hands do, fed by a back end (desktop events, the driver,
// tests) and read by gameplay. Edges ("down this frame", "up this frame") live for
// exactly one frame: EndFrame() clears them after every frame's Update has run.
class Input {
 public:
  // Sticks "Joystick0" (movement) and "Joystick1" (aim); any other name is allowed too.
  static void SetStick(const std::string& name, float x, float y, TouchPhase phase);
  static StickState GetStick(const std::string& name);
  static TouchPhase GetStickPhase(const std::string& name);
  // Axis "Horizontal" or "Vertical" of a stick, −1 … 1; 0 for an unknown axis.
  static float GetStickAxis(const std::string& stick, const std::string& axis);

  // Keyboard by key name ("Space", "Return", "G", "W", "UpArrow", …).
  static void SetKey(const std::string& key, bool down);
  static bool GetKey(const std::string& key);      // held
  static bool GetKeyDown(const std::string& key);  // went down this frame
  static bool GetKeyUp(const std::string& key);    // went up this frame

  // Keyboard axes ("Horizontal", "Vertical"), −1 … 1, as a back end maps them from keys.
  static void SetAxis(const std::string& axis, float value);
  static float GetAxis(const std::string& axis);

  // Pointer (mouse or first touch) in UI coordinates.
  static void SetPointer(float x, float y, bool pressed);
  static float PointerX();
  static float PointerY();
  static bool PointerPressed();
  static bool PointerDown();  // pressed this frame
  static bool PointerUp();    // released this frame

  // Ends a frame: clears key and pointer edges; a stick that began becomes
  // stationary and one that ended becomes untouched, as a real touch does.
  static void EndFrame();
  // Forgets everything (new test, new session).
  static void Reset();

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  static std::map<std::string, StickState, std::less<>> s_Sticks;
  static std::map<std::string, KeyState, std::less<>> s_Keys;
  static std::map<std::string, float, std::less<>> s_Axes;
  static KeyState s_Pointer;
  static float s_fPointerX;
  static float s_fPointerY;
};

}  // namespace gw
