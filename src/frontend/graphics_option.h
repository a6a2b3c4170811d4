#pragma once

namespace gw {

// The title screen's graphics rule: the account's graphics level (0 … 4) picks a target
// size, and the screen is switched to it (full screen) only when the native size is
// larger on both sides. The engine has no image effects to switch off, so only the
// resolution follows the level. Returns whether the resolution was changed.
bool ApplyTitleGraphicsOption();

}  // namespace gw
