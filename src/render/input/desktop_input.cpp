/*
 * Collects input events as they arrive and condenses them into one InputFrame per game frame.
 * HandleEvent turns SDL events, largely through the Set and Add feeds, into held state and latched
 * edges; NextFrame then picks a source for each stick, compares with the previous frame and clears
 * the latches, so it should run once per frame. The canvas has to be set before pointer events are
 * handled, because stick zones and UI hit tests work in canvas units. A contact is tied to a stick
 * or to the UI when it goes down and keeps that role until it is released.
 */
#include "render/input/desktop_input.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace gw::render {
namespace {

float DeadZone(float v) {
  const float a = std::fabs(v);
  if (a < DesktopInput::kPadDeadZone) return 0.0f;
  // Rescale so the stick still reaches 1 at full tilt.
  return std::copysign((a - DesktopInput::kPadDeadZone) / (1.0f - DesktopInput::kPadDeadZone), v);
}

}  // namespace

StickPhase NextPhase(bool wasTouched, bool isTouched, bool axesChanged) {
  if (isTouched) {
    if (!wasTouched) return StickPhase::e_BEGAN;
    return axesChanged ? StickPhase::e_MOVED : StickPhase::e_STATIONARY;
  }
  return wasTouched ? StickPhase::e_ENDED : StickPhase::e_NONE;
}

DesktopInput::DesktopInput(KeyBindings bindings) : m_Bindings(std::move(bindings)) {}

DesktopInput::~DesktopInput() {
  if (m_pPad != nullptr) SDL_GameControllerClose(m_pPad);
}

void DesktopInput::SetCanvas(const UiCanvas& canvas, float pixelScale) {
  m_Canvas = canvas;
  m_fPixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
}

void DesktopInput::SetStickZone(int stick, const glm::vec2& centre, float radius) {
  if (stick < 0 || stick > 1) return;
  m_StickCentre[static_cast<size_t>(stick)] = centre;
  m_StickRadius[static_cast<size_t>(stick)] = std::max(0.0f, radius);
}

// Latches an edge until NextFrame. Without it, a press and release between two frames would leave
// the held state looking unchanged.
void DesktopInput::ActionEdge(GameAction action, bool down) {
  const auto i = static_cast<size_t>(action);
  if (down) {
    m_PressedEdge[i] = true;
  } else {
    m_ReleasedEdge[i] = true;
  }
}

void DesktopInput::SetKey(int scancode, bool down) {
  const bool wasDown = m_KeysDown.count(scancode) != 0;
  if (down == wasDown) return;  // key repeat, or a release we never saw pressed
  if (down) {
    m_bAnyPressed = true;
    // When several keys go down within one frame, the last one is reported.
    m_nKeyDown = scancode;
    m_KeysDown.insert(scancode);
  } else {
    m_KeysDown.erase(scancode);
  }
  for (GameAction a : m_Bindings.ActionsFor(scancode)) {
    int& holds = m_KeyHolds[static_cast<size_t>(a)];
    // Edges follow the count and not the single key: with two keys on one action, pressing both
    // goes 0, 1, 2 and gives one press, and the release comes only when the count is back at 0.
    const bool before = holds > 0;
    // Bindings can be replaced while a key is down, so a release may reach an action that never
    // counted the press; the count stops at 0.
    holds = std::max(0, holds + (down ? 1 : -1));
    if (before != (holds > 0)) ActionEdge(a, holds > 0);
  }
}

void DesktopInput::SetPadAction(GameAction action, bool down) {
  bool& held = m_PadHeld[static_cast<size_t>(action)];
  // A trigger sends many axis events during one pull; only a change gets past here, so the pull
  // gives one edge.
  if (held == down) return;
  held = down;
  if (down) m_bAnyPressed = true;
  ActionEdge(action, down);
}

void DesktopInput::SetPadAxis(int stick, const glm::vec2& value) {
  if (stick < 0 || stick > 1) return;
  m_PadAxes[static_cast<size_t>(stick)] = value;
}

void DesktopInput::Grab(std::int64_t contact, const glm::vec2& canvas, bool touch) {
  Contact c;
  c.position = canvas;
  // A press on a control or a panel is the UI's, whatever stick lies under it.
  const bool onUi = m_OnUi && m_OnUi(canvas);
  for (int s = 0; s < 2 && !onUi; ++s) {
    const float r = m_StickRadius[static_cast<size_t>(s)];
    if (r <= 0.0f || (!touch && s != 0)) continue;  // the mouse aims by its position, never by the aim stick
    bool taken = false;
    // A stick follows one contact at a time. A second finger in a taken zone is tried against the
    // other stick and otherwise becomes a UI press.
    for (const auto& [id, other] : m_Contacts) taken = taken || other.stick == s;
    if (!taken && glm::length(canvas - m_StickCentre[static_cast<size_t>(s)]) <= r) {
      c.stick = s;
      break;
    }
  }
  if (c.stick < 0) m_bPointerPressed = true;
  m_Contacts.emplace(contact, c);
}

void DesktopInput::SetPointer(std::int64_t contact, const glm::vec2& canvas, bool down) {
  m_Pointer = canvas;
  auto it = m_Contacts.find(contact);
  // The first down of an unknown contact grabs; later ones only move it, so a thumb that slides
  // out of its zone keeps the stick.
  if (down && it == m_Contacts.end()) {
    Grab(contact, canvas, contact != kMouseContact);
  } else if (down) {
    it->second.position = canvas;
  } else if (it != m_Contacts.end()) {
    // The role must be read before the erase; letting go of a stick is not a pointer release.
    if (it->second.stick < 0) m_bPointerReleased = true;
    m_Contacts.erase(it);
  }
}

void DesktopInput::SetMouseButton(bool left, const glm::vec2& canvas, bool down) {
  m_Mouse.position = canvas;
  m_bMouseInside = true;
  if (!left) {
    // Compared before the held flag is updated, so repeating the same state makes no edge.
    if (down != m_Mouse.rightHeld) (down ? m_Mouse.rightPressed : m_Mouse.rightReleased) = true;
    m_Mouse.rightHeld = down;
    return;
  }
  if (down != m_Mouse.leftHeld) (down ? m_Mouse.leftPressed : m_Mouse.leftReleased) = true;
  m_Mouse.leftHeld = down;
  // The left button is also a contact, so it can press the UI or hold stick 0; the right one shows
  // up only in the mouse state.
  SetPointer(kMouseContact, canvas, down);
}

void DesktopInput::SetMouseMotion(const glm::vec2& canvas) {
  m_Mouse.position = canvas;
  m_bMouseInside = true;
  // Only an existing mouse contact is moved; sending down without one would count as a press.
  if (m_Contacts.count(kMouseContact) != 0) {
    SetPointer(kMouseContact, canvas, true);
  } else {
    m_Pointer = canvas;
  }
}

void DesktopInput::HandleEvent(const SDL_Event& e) {
  const auto toCanvas = [this](float x, float y) { return m_Canvas.ToCanvas(glm::vec2(x, y) * m_fPixelScale); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat == 0) SetKey(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events handle them.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
      SetMouseButton(e.button.button == SDL_BUTTON_LEFT,
                     toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                     e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      SetMouseMotion(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      AddWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) m_bMouseInside = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are normalised to the window.
      const glm::vec2 px(e.tfinger.x * static_cast<float>(m_Canvas.pixelWidth),
                         e.tfinger.y * static_cast<float>(m_Canvas.pixelHeight));
      SetPointer(static_cast<std::int64_t>(e.tfinger.fingerId), m_Canvas.ToCanvas(px), e.type != SDL_FINGERUP);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (m_pPad == nullptr) {
        m_pPad = SDL_GameControllerOpen(e.cdevice.which);
        if (m_pPad != nullptr) spdlog::info("game controller: {}", SDL_GameControllerName(m_pPad));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // SDL gives a device index when a controller is added but an instance id when it is removed,
      // so the open pad's instance id is compared.
      if (m_pPad != nullptr &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pPad)) == e.cdevice.which) {
        SDL_GameControllerClose(m_pPad);
        m_pPad = nullptr;
        m_PadAxes = {};
        // Going through SetPadAction gives the actions that were held their release edge.
        for (int a = 0; a < kActionCount; ++a) SetPadAction(static_cast<GameAction>(a), false);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: m_PadAxes[0].x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: m_PadAxes[0].y = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: m_PadAxes[1].x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: m_PadAxes[1].y = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetPadAction(GameAction::e_FIRE, v > 0.5f); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetPadAction(GameAction::e_PUNCH, v > 0.5f); break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: SetPadAction(GameAction::e_GRENADE, down); break;
        case SDL_CONTROLLER_BUTTON_X: SetPadAction(GameAction::e_RELOAD, down); break;
        case SDL_CONTROLLER_BUTTON_Y: SetPadAction(GameAction::e_WEAPON_CHANGE, down); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: SetPadAction(GameAction::e_ITEM_1, down); break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: SetPadAction(GameAction::e_ITEM_2, down); break;
        case SDL_CONTROLLER_BUTTON_B: SetPadAction(GameAction::e_ITEM_3, down); break;
        case SDL_CONTROLLER_BUTTON_START: SetPadAction(GameAction::e_PAUSE, down); break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
}

// Opposite keys cancel to 0, and a diagonal stays at (1, 1).
glm::vec2 DesktopInput::KeyboardAxes() const {
  const auto held = [this](GameAction a) { return m_KeyHolds[static_cast<size_t>(a)] > 0; };
  glm::vec2 v(0.0f);
  if (held(GameAction::e_MOVE_RIGHT)) v.x += 1.0f;
  if (held(GameAction::e_MOVE_LEFT)) v.x -= 1.0f;
  if (held(GameAction::e_MOVE_UP)) v.y += 1.0f;
  if (held(GameAction::e_MOVE_DOWN)) v.y -= 1.0f;
  return v;
}

InputFrame DesktopInput::NextFrame() {
  InputFrame f;
  // Sources are tried in order: a contact, then the pad, then, for stick 0 alone, the keyboard. A
  // contact resting on the centre still counts as touched, whereas a pad inside its dead zone
  // gives way to the next source.
  for (int s = 0; s < 2; ++s) {
    const auto si = static_cast<size_t>(s);
    bool touched = false;
    glm::vec2 axes(0.0f);
    for (const auto& [id, c] : m_Contacts) {
      if (c.stick != s) continue;
      // With radius 100 and sensitivity 2 the mouse reaches full tilt after 50 canvas units, a
      // finger after 100.
      const float reach = id == kMouseContact ? m_StickRadius[si] / m_fMouseSensitivity : m_StickRadius[si];
      // The floor of 1 prevents a division by zero if the zone is switched off while a contact
      // holds the stick.
      glm::vec2 d = (c.position - m_StickCentre[si]) / std::max(reach, 1.0f);
      if (glm::length(d) > 1.0f) d = glm::normalize(d);
      axes = glm::vec2(d.x, -d.y);  // canvas y runs down, the stick's up is positive
      touched = true;
    }
    if (!touched) {
      const glm::vec2 pad(DeadZone(m_PadAxes[si].x), DeadZone(m_PadAxes[si].y));
      if (pad != glm::vec2(0.0f)) {
        // SDL's y also runs down, hence the flip; a corner such as (1, 1) is then cut back to
        // length 1.
        axes = glm::vec2(pad.x, -pad.y);
        if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);
        touched = true;
      }
    }
    if (!touched && s == 0) {
      axes = KeyboardAxes();
      touched = axes != glm::vec2(0.0f);
    }
    const StickState& prev = m_PrevSticks[si];
    const bool changed = axes.x != prev.horizontal || axes.y != prev.vertical;
    // On the frame of a release no source is left, so the ended phase comes with axes of 0.
    f.sticks[si].phase = NextPhase(prev.Touched(), touched, changed);
    f.sticks[si].horizontal = axes.x;
    f.sticks[si].vertical = axes.y;
  }
  m_PrevSticks = f.sticks;
  for (size_t a = 0; a < static_cast<size_t>(kActionCount); ++a) {
    f.held[a] = m_KeyHolds[a] > 0 || m_PadHeld[a];
    // A tap that went down and up between two frames still counts as a press.
    f.pressed[a] = (f.held[a] && !m_PrevHeld[a]) || (m_PressedEdge[a] && !m_PrevHeld[a]);
    // For such a tap, held is false both now and before, so the first half misses it; the latched
    // release together with this frame's press reports it.
    f.released[a] = (!f.held[a] && m_PrevHeld[a]) || (m_ReleasedEdge[a] && !f.held[a] && f.pressed[a]);
    m_PrevHeld[a] = f.held[a];
  }
  m_PressedEdge = {};
  m_ReleasedEdge = {};
  f.pointer = m_Pointer;
  f.pointerDown = false;
  for (const auto& [id, c] : m_Contacts) f.pointerDown = f.pointerDown || c.stick < 0;
  f.pointerPressed = m_bPointerPressed;
  f.pointerReleased = m_bPointerReleased;
  m_bPointerPressed = m_bPointerReleased = false;
  // Copied before the edges are cleared below; position and held buttons carry over into the next
  // frame.
  f.mouse = m_Mouse;
  f.mouse.inside = m_bMouseInside;
  f.mouse.wheel = m_nWheel;
  const auto mouse = m_Contacts.find(kMouseContact);
  f.mouse.leftOnStick = mouse != m_Contacts.end() && mouse->second.stick >= 0;
  m_Mouse.leftPressed = m_Mouse.leftReleased = m_Mouse.rightPressed = m_Mouse.rightReleased = false;
  m_nWheel = 0;
  f.anyPressed = m_bAnyPressed;
  m_bAnyPressed = false;
  f.keyDown = m_nKeyDown;
  m_nKeyDown = 0;
  return f;
}

}  // namespace gw::render
