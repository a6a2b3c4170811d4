/*
 * Passes one InputFrame to the engine's Input service under the fixed names used there. Actions
 * become the game's own key names by table lookup, so the player's bindings no longer matter here.
 * The axes are rebuilt from the held movement actions, and the pointer is converted to UI
 * coordinates first.
 */
#include "render/input/engine_input_feed.h"

#include "platform/input/input.h"
#include "render/ui/ui_kit_adapter.h"

#include <array>
#include <string>

namespace gw::render {
namespace {

// Indexed by the numeric value of GameAction, so the order must match it; a name left off the end
// would become an empty string.
constexpr std::array<std::string_view, kActionCount> kGameKeys = {
    "W", "S", "A", "D", "Space", "Return", "G", "R", "Q", "Alpha1", "Alpha2", "Alpha3", "Escape"};

// The arrows are read by the keyboard routines too; they follow the movement actions.
constexpr std::array<std::string_view, 4> kArrows = {"UpArrow", "DownArrow", "LeftArrow", "RightArrow"};

}  // namespace

std::string_view GameKeyName(GameAction action) {
  const auto i = static_cast<size_t>(action);
  return i < kGameKeys.size() ? kGameKeys[i] : std::string_view();
}

void FeedEngineInput(const InputFrame& f, const UiCanvas& canvas) {
  static const char* kSticks[2] = {"Joystick0", "Joystick1"};
  for (size_t s = 0; s < 2; ++s) {
    // The cast relies on StickPhase and TouchPhase using the same numbers for the same phases.
    Input::SetStick(kSticks[s], f.sticks[s].horizontal, f.sticks[s].vertical,
                    static_cast<TouchPhase>(static_cast<int>(f.sticks[s].phase)));
  }
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<GameAction>(a);
    const std::string key(GameKeyName(action));
    if (f.Pressed(action) && !f.Held(action)) {
      // A tap that came and went between frames: both edges this frame.
      Input::SetKey(key, true);
      Input::SetKey(key, false);
    } else {
      Input::SetKey(key, f.Held(action));
    }
    if (a < 4) Input::SetKey(std::string(kArrows[static_cast<size_t>(a)]), f.Held(action));
  }
  const float h = (f.Held(GameAction::e_MOVE_RIGHT) ? 1.0f : 0.0f) - (f.Held(GameAction::e_MOVE_LEFT) ? 1.0f : 0.0f);
  const float v = (f.Held(GameAction::e_MOVE_UP) ? 1.0f : 0.0f) - (f.Held(GameAction::e_MOVE_DOWN) ? 1.0f : 0.0f);
  Input::SetAxis("Horizontal", h);
  Input::SetAxis("Vertical", v);
  const glm::vec2 ui = CanvasToUi(canvas, f.pointer);
  // A click that ended before this frame is sent as down and then up; sending the final state
  // alone would lose it.
  if (f.pointerPressed && !f.pointerDown) {
    Input::SetPointer(ui.x, ui.y, true);
    Input::SetPointer(ui.x, ui.y, false);
  } else {
    Input::SetPointer(ui.x, ui.y, f.pointerDown);
  }
}

}  // namespace gw::render
