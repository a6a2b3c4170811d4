#pragma once
// Hands one desktop InputFrame to the engine's Input service, which gameplay
// reads: the two sticks, the game's key names for the bound actions (so the
// controller's keyboard routines work whatever keys the player chose), the
// keyboard axes and the pointer in UI coordinates.
#include "render/input/input_state.h"
#include "render/ui/ui_canvas.h"

#include <string_view>

namespace gw::render {

// The game's own name of the key behind an action ("W", "Space", "Alpha1").
std::string_view GameKeyName(GameAction action);

void FeedEngineInput(const InputFrame& frame, const UiCanvas& canvas);

}  // namespace gw::render
