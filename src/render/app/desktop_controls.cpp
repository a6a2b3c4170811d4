/*
 * Carries a frame's keys and mouse to the screen's widgets and to the aim stick. One-shot clicks
 * go first, then the held mouse buttons, then the aim, which is written into the frame's second
 * stick for the world to read. The members remember what the mouse held and where it aimed in the
 * frame before, so that presses pair with releases and the stick gets the right phase.
 */
#include "render/app/desktop_controls.h"

#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "render/scene/camera_math.h"
#include "render/ui/ui_kit_adapter.h"

#include <algorithm>
#include <cmath>

namespace gw::render {
namespace {

// The buttons that actions without a keyboard routine of their own press.
struct ActionButton {
  GameAction action;
  const char* button;
};
// Apply walks this table, so a new row is enough to bind another action. Pause is not in it
// because its button depends on the screen.
constexpr ActionButton kActionButtons[] = {
    {GameAction::e_RELOAD, "ib_Reload"},           {GameAction::e_WEAPON_CHANGE, "ib_ChangeWeapon"},
    {GameAction::e_ITEM_1, "ib_ItemSlot01Button"}, {GameAction::e_ITEM_2, "ib_ItemSlot02Button"},
    {GameAction::e_ITEM_3, "ib_ItemSlot03Button"},
};

bool IsWayBack(const Button& b) {
  const std::string& n = b.Name();
  return n == "ib_No" || n == "ib_OK" || n == "ib_Resume" || n.find("Close") != std::string::npos ||
         b.SpriteName() == "btn_close";
}

// A click at the button's centre would press it: shown, enabled and not covered.
bool Reachable(World& world, Button& b) {
  if (!b.CanPress()) return false;
  const UiRect r = b.ScreenRect();
  return ui::TopWidgetAt(world, r.x, r.y) == &b;
}

// Does nothing when the screen has no such pressable button, so Apply can try every binding on
// every screen.
void Click(World& world, const char* name) {
  if (Button* b = ui::FindPressableButton(world, name)) b->Click();
}

}  // namespace

std::array<StickZone, 2> StickZonesOf(World& world, const UiCanvas& canvas) {
  std::array<StickZone, 2> zones{};
  static const char* kNames[2] = {"Joystick0", "Joystick1"};
  for (size_t s = 0; s < 2; ++s) {
    const Widget* w = ui::FindWidget(world, kNames[s]);
    // A missing or hidden stick keeps radius 0 in its own slot, so the other stick's index never
    // shifts.
    if (w == nullptr || !w->IsVisible()) continue;
    const UiRect r = w->ScreenRect();
    zones[s].centre = UiToCanvas(canvas, r.x, r.y);
    // The smaller side decides, so the circle stays inside the widget: 200 by 120 gives radius 60.
    zones[s].radius = 0.5f * std::min(r.w, r.h);
  }
  return zones;
}

bool UiCatchesPress(World& world, const UiCanvas& canvas, const glm::vec2& at) {
  const glm::vec2 ui = CanvasToUi(canvas, at);
  return ui::TopWidgetAt(world, ui.x, ui.y) != nullptr;
}

Button* EscapeButton(World& world) {
  Button* best = nullptr;
  Button* pause = nullptr;
  for (Widget* w : ui::AllWidgets(world)) {
    auto* b = dynamic_cast<Button*>(w);
    if (b == nullptr || !Reachable(world, *b)) continue;
    if (b->Name() == "ib_Pause") pause = b;
    // The greatest depth wins and a tie keeps the button found first. The pause button is kept
    // apart, so it is used only when no way back is reachable.
    if (IsWayBack(*b) && (best == nullptr || b->EffectiveDepth() > best->EffectiveDepth())) best = b;
  }
  return best != nullptr ? best : pause;
}

glm::vec2 AimAxes(const glm::vec3& from, const glm::vec3& to) {
  // Height is ignored. From the origin to (-3, 0, 4) this is (4, 3), which becomes (0.8, 0.6);
  // points that nearly coincide give zero, which MouseAim takes as no aim.
  glm::vec2 d(to.z - from.z, -(to.x - from.x));
  const float len = glm::length(d);
  return len > 1e-4f ? d / len : glm::vec2(0.0f);
}

std::optional<glm::vec3> PointOnGround(const RenderCamera& camera, float aspect, const glm::vec2& viewport,
                                       float groundY) {
  const glm::mat4 inv = glm::inverse(ProjectionMatrix(camera, aspect) * ViewMatrix(camera));
  // Viewport y runs down and clip y runs up, hence the flip: (0.5, 0.25) becomes (0, 0.5). The two
  // depths, -1 and 1, then give two points that fix the ray.
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f);
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  if (std::fabs(a.w) < 1e-6f || std::fabs(b.w) < 1e-6f) return std::nullopt;
  const glm::vec3 p0 = glm::vec3(a) / a.w, p1 = glm::vec3(b) / b.w;
  const float dy = p1.y - p0.y;
  if (std::fabs(dy) < 1e-6f) return std::nullopt;
  const float t = (groundY - p0.y) / dy;
  // With p0 at height 10, p1 at -10 and the ground at 0, t is 0.5. A negative t lies behind the
  // first point; a t above 1 is accepted, so ground past the far plane still counts.
  if (t < 0.0f) return std::nullopt;
  return p0 + (p1 - p0) * t;
}

void DesktopControls::Apply(World& world, InputFrame& frame, const UiCanvas& canvas, const RenderCamera* camera) {
  // The title's touch: any key, pad button or click (the screen's own wait still holds).
  if (frame.anyPressed) Click(world, "ib_Start");
  for (const ActionButton& ab : kActionButtons) {
    if (frame.Pressed(ab.action)) Click(world, ab.button);
  }
  if (frame.Pressed(GameAction::e_PAUSE)) {
    if (Button* b = EscapeButton(world)) b->Click();
  }
  // The wheel's direction does not matter: three notches either way are three clicks.
  for (int n = 0; n < std::abs(frame.mouse.wheel); ++n) Click(world, "ib_ChangeWeapon");
  MouseButtons(world, frame, canvas);
  MouseAim(world, frame, canvas, camera);
}

void DesktopControls::MouseButtons(World& world, const InputFrame& frame, const UiCanvas& canvas) {
  const MouseFrame& m = frame.mouse;
  // Only the world behind the UI is shot at: a press on a button or a popup is the UI's,
  // and a paused game (time scale 0) takes none.
  const bool free = !UiCatchesPress(world, canvas, m.position) && world.time().timeScale() > 0.0f;
  // Only the press depends on `allowed`. The release does not, so a hold begun over the world
  // still ends after the pointer moves onto the UI or the game pauses. Press comes before release,
  // so a click that starts and ends within one frame sends both.
  const auto hold = [&](const char* name, bool& held, bool pressed, bool released, bool allowed) {
    if (pressed && !held && allowed) {
      if (Button* b = ui::FindPressableButton(world, name)) held = b->PressDown();
    }
    if (released && held) {
      held = false;
      // Looked up without the pressable test, so a button that stopped being pressable during the
      // hold still gets its release.
      if (auto* b = dynamic_cast<Button*>(ui::FindWidget(world, name))) b->PressUp();
    }
  };
  hold("ib_Fire", m_bMouseFiring, m.leftPressed, m.leftReleased, free && !m.leftOnStick);
  hold("ib_Punch", m_bMousePunching, m.rightPressed, m.rightReleased, free);
}

void DesktopControls::MouseAim(World& world, InputFrame& frame, const UiCanvas& canvas,
                               const RenderCamera* camera) {
  StickState& aim = frame.sticks[1];
  const bool normalScheme = DataOf(world).GetAccount().m_nController >= 1;
  const GameObjectRef player = world.FindWithTag("Player");
  bool touched = false;
  glm::vec2 axes(0.0f);
  // The fire button's presence marks a screen where aiming makes sense, and the pixel sizes must
  // be positive because they are divisors below.
  if (!aim.Touched() && normalScheme && camera != nullptr && player != nullptr && frame.mouse.inside &&
      ui::FindWidget(world, "ib_Fire") != nullptr && canvas.pixelWidth > 0 && canvas.pixelHeight > 0) {
    const glm::vec3 at = player->transform().position();
    const glm::vec2 px = canvas.ToPixels(frame.mouse.position);
    const glm::vec2 viewport(px.x / static_cast<float>(canvas.pixelWidth), px.y / static_cast<float>(canvas.pixelHeight));
    const float aspect = static_cast<float>(canvas.pixelWidth) / static_cast<float>(canvas.pixelHeight);
    // The plane lies at the character's own height, so the aim follows the point under the pointer
    // on the level where the character stands.
    if (const std::optional<glm::vec3> ground = PointOnGround(*camera, aspect, viewport, at.y)) {
      axes = AimAxes(at, *ground);
      touched = axes != glm::vec2(0.0f);
    }
  }
  if (aim.Touched()) {
    // No end phase is sent, since the stick's state now belongs to the finger. Clearing the flag
    // makes the mouse start again with a begin phase later.
    m_bAimTouched = false;  // a finger holds the aim stick
    return;
  }
  if (!touched && !m_bAimTouched) return;
  const bool was = m_bAimTouched;
  if (touched) {
    // A mouse aim runs like a touch: began on the first frame, then moved or stationary as the
    // axes change or not, and ended once when the aim is lost.
    aim.phase = !was ? StickPhase::e_BEGAN : (axes != m_LastAim ? StickPhase::e_MOVED : StickPhase::e_STATIONARY);
    aim.horizontal = axes.x;
    aim.vertical = axes.y;
    m_LastAim = axes;
  } else {
    aim.phase = StickPhase::e_ENDED;
  }
  m_bAimTouched = touched;
}

}  // namespace gw::render
