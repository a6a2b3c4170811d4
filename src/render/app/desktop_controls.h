#pragma once
// How a desktop player's keys, mouse and game controller reach the game's screens.
// Whatever a screen has a button for is done by pressing that button, as a touch
// would, so a key, a pad button and a click always reach the same handler:
//
//   reload, weapon change, item 1-3   the HUD's ib_Reload, ib_ChangeWeapon, ib_ItemSlot0NButton
//   mouse left / right (in a game)    ib_Fire / ib_Punch held, where the press reaches no UI
//   mouse wheel                       ib_ChangeWeapon
//   pause (Esc, Start)                the topmost way back a click could reach: a message
//                                     box's No or OK, a popup's close button, the pause
//                                     menu's Resume, else the HUD's pause button
//   any key, pad button or click      the title's ib_Start
//
// Fire, punch, grenade and movement keys go to the game's own keyboard routines (the
// engine sees the game's key names). In the normal control scheme the mouse pointer is
// the aim stick: the character turns toward the point of the ground under it.
#include "render/input/input_state.h"
#include "render/scene/render_scene.h"
#include "render/ui/ui_canvas.h"

#include <array>
#include <optional>
#include <string>

namespace gw {
class World;
class Button;
}  // namespace gw

namespace gw::render {

struct StickZone {
  glm::vec2 centre{0.0f};  // canvas units
  float radius = 0.0f;     // 0: no stick
};

// The touch sticks a screen shows: widgets named "Joystick0" (move) and "Joystick1"
// (aim); a stick's zone is the circle inside its widget.
std::array<StickZone, 2> StickZonesOf(World& world, const UiCanvas& canvas);

// Whether a press at a canvas point would be caught by the screen's UI.
bool UiCatchesPress(World& world, const UiCanvas& canvas, const glm::vec2& at);

// The button a press of Esc (or the pad's Start) goes to, or nullptr.
Button* EscapeButton(World& world);

// The stick axes (right, up) that turn a character at `from` toward `to` on the
// ground, as the touch aim stick would: stick up walks away from the camera (-x),
// stick right along +z.
glm::vec2 AimAxes(const glm::vec3& from, const glm::vec3& to);

// Where the ray through a viewport point (0..1, y down) meets the horizontal plane
// at `groundY`; nothing when it points away from it.
std::optional<glm::vec3> PointOnGround(const RenderCamera& camera, float aspect, const glm::vec2& viewport,
                                       float groundY);

class DesktopControls {
 public:
  // Before the world's frame: presses the buttons the frame stands for and, in the
  // normal control scheme, points the aim stick at the mouse (when no finger holds it).
  // `camera` is the main camera of the last frame drawn (nullptr: none yet).
  void Apply(World& world, InputFrame& frame, const UiCanvas& canvas, const RenderCamera* camera);

 private:
  void MouseButtons(World& world, const InputFrame& frame, const UiCanvas& canvas);
  void MouseAim(World& world, InputFrame& frame, const UiCanvas& canvas, const RenderCamera* camera);

  bool m_bMouseFiring = false;
  bool m_bMousePunching = false;
  bool m_bAimTouched = false;
  glm::vec2 m_LastAim{0.0f};
};

}  // namespace gw::render
