#pragma once
// One frame of player input as the desktop gathers it, in the terms the game's
// touch controls use: two sticks with a touch phase, and the on-screen buttons.
#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace gw::render {

// Same numbers as the touch-controls kit's phases.
enum class StickPhase { e_BEGAN = 0, e_MOVED = 1, e_STATIONARY = 2, e_ENDED = 3, e_NONE = 4 };

struct StickState {
  float horizontal = 0.0f;  // -1..1, right positive
  float vertical = 0.0f;    // -1..1, up positive
  StickPhase phase = StickPhase::e_NONE;
  bool Touched() const { return phase <= StickPhase::e_STATIONARY; }
};

enum class GameAction {
  e_MOVE_UP, e_MOVE_DOWN, e_MOVE_LEFT, e_MOVE_RIGHT,
  e_FIRE, e_PUNCH, e_GRENADE, e_RELOAD, e_WEAPON_CHANGE,
  e_ITEM_1, e_ITEM_2, e_ITEM_3, e_PAUSE,
  e_COUNT
};
inline constexpr int kActionCount = static_cast<int>(GameAction::e_COUNT);

// The name used in the settings file ("fire", "move_up", ...); empty for e_COUNT.
std::string_view ActionName(GameAction action);
// The action of a settings name, or e_COUNT when there is none.
GameAction ActionFromName(std::string_view name);

// The mouse itself (touches never set it): where it is, its buttons' edges this
// frame and the wheel's notches (away from the player positive).
struct MouseFrame {
  glm::vec2 position{0.0f};  // UI canvas coordinates (y down)
  bool inside = false;       // in the window since it last moved
  bool leftHeld = false, leftPressed = false, leftReleased = false;
  bool leftOnStick = false;  // the left button holds the movement stick
  bool rightHeld = false, rightPressed = false, rightReleased = false;
  int wheel = 0;
};

struct InputFrame {
  std::array<StickState, 2> sticks{};            // Joystick0 moves, Joystick1 aims
  std::array<bool, kActionCount> held{};          // down now
  std::array<bool, kActionCount> pressed{};       // went down this frame
  std::array<bool, kActionCount> released{};      // went up this frame
  glm::vec2 pointer{0.0f};                        // UI canvas coordinates (y down)
  bool pointerDown = false;
  bool pointerPressed = false;                    // went down this frame (a click or tap)
  bool pointerReleased = false;
  MouseFrame mouse;
  bool anyPressed = false;                        // a key or pad button went down (the title's "touch")
  int keyDown = 0;                                // the last key (an SDL scancode) that went down, or 0

  // Forgets every key and button edge of the frame (a key taken by a settings screen).
  void DropKeys() {
    pressed = {};
    released = {};
    anyPressed = false;
    keyDown = 0;
  }

  bool Held(GameAction a) const { return held[static_cast<size_t>(a)]; }
  bool Pressed(GameAction a) const { return pressed[static_cast<size_t>(a)]; }
  bool Released(GameAction a) const { return released[static_cast<size_t>(a)]; }
};

}  // namespace gw::render
