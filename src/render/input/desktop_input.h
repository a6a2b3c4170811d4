#pragma once
// Gathers SDL's keyboard, mouse, touch and game-controller events into one
// InputFrame per game frame. Touches work the on-screen sticks where the screen
// has them (a press inside a stick's zone grabs it until released, unless it
// lands on a control, which takes it); the mouse's left button can hold the
// movement stick, its position aims in a game (see DesktopControls); the keyboard's
// movement keys drive Joystick0; a game controller's left stick moves, its
// right stick aims and its triggers fire (right) and punch (left).
#include "render/input/input_state.h"
#include "render/input/key_bindings.h"
#include "render/ui/ui_canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace gw::render {

class DesktopInput {
 public:
  explicit DesktopInput(KeyBindings bindings = KeyBindings::Defaults());
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // Where pointer coordinates land: window coordinates × pixelScale = pixels.
  void SetCanvas(const UiCanvas& canvas, float pixelScale);
  // A stick's touch zone in canvas units; a radius of 0 switches touch off for it.
  // There are none until the screen gives them.
  void SetStickZone(int stick, const glm::vec2& centre, float radius);
  // Whether a press at a canvas point lands on the screen's UI (a control or a
  // panel): such a press belongs to the UI, never to a stick under it.
  void SetUiHitTest(std::function<bool(const glm::vec2&)> onUi) { m_OnUi = std::move(onUi); }

  void HandleEvent(const SDL_Event& event);
  // The input of the frame that is starting; clears the frame's edges.
  InputFrame NextFrame();

  // Direct feeds (scripted input, tests); the same paths the events take.
  void SetKey(int scancode, bool down);
  void SetPointer(std::int64_t contact, const glm::vec2& canvas, bool down);  // a touch
  void SetMouseButton(bool left, const glm::vec2& canvas, bool down);
  void SetMouseMotion(const glm::vec2& canvas);
  void SetMouseInside(bool inside) { m_bMouseInside = inside; }
  void AddWheel(int notches) { m_nWheel += notches; }
  // How far the mouse drags the movement stick to full tilt: its radius ÷ this.
  void SetMouseSensitivity(float s) { m_fMouseSensitivity = s > 0.0f ? s : 1.0f; }
  void SetPadAxis(int stick, const glm::vec2& value);  // -1..1, y down like SDL
  void SetPadAction(GameAction action, bool down);

  const KeyBindings& Bindings() const { return m_Bindings; }
  void SetBindings(KeyBindings bindings) { m_Bindings = std::move(bindings); }

  static constexpr float kPadDeadZone = 0.2f;
  static constexpr std::int64_t kMouseContact = -1;

 private:
  struct Contact {
    int stick = -1;  // -1: not on a stick (a UI press)
    glm::vec2 position{0.0f};
  };
  void ActionEdge(GameAction action, bool down);
  void Grab(std::int64_t contact, const glm::vec2& canvas, bool touch);
  glm::vec2 KeyboardAxes() const;

  KeyBindings m_Bindings;
  UiCanvas m_Canvas;
  float m_fPixelScale = 1.0f;
  std::array<glm::vec2, 2> m_StickCentre{};
  std::array<float, 2> m_StickRadius{};
  std::set<int> m_KeysDown;
  std::array<int, kActionCount> m_KeyHolds{};  // keys holding each action
  std::array<bool, kActionCount> m_PadHeld{};
  std::array<bool, kActionCount> m_PressedEdge{};
  std::array<bool, kActionCount> m_ReleasedEdge{};
  std::array<bool, kActionCount> m_PrevHeld{};
  std::array<glm::vec2, 2> m_PadAxes{};
  std::map<std::int64_t, Contact> m_Contacts;
  glm::vec2 m_Pointer{0.0f};
  bool m_bPointerPressed = false;
  bool m_bPointerReleased = false;
  std::function<bool(const glm::vec2&)> m_OnUi;
  MouseFrame m_Mouse;
  bool m_bMouseInside = false;
  int m_nWheel = 0;
  bool m_bAnyPressed = false;
  int m_nKeyDown = 0;
  float m_fMouseSensitivity = 1.0f;
  std::array<StickState, 2> m_PrevSticks{};
  SDL_GameController* m_pPad = nullptr;
};

// Phase of a stick this frame from whether it was and is touched and whether
// its axes changed.
StickPhase NextPhase(bool wasTouched, bool isTouched, bool axesChanged);

}  // namespace gw::render
