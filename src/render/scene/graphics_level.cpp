#include "render/scene/graphics_level.h"

#include <algorithm>

namespace gw::render {

GraphicsLevelSettings GraphicsLevelFor(int level) {
  // Level 4, a new account's, costs what the renderer always cost; each step down
  // saves a visible share of the frame on a software renderer.
  static constexpr GraphicsLevelSettings kLevels[5] = {
      {0.5f, false, 256, 1, 0.7f, false, false},   // 0: half resolution, no shadows, shorter view
      {0.625f, true, 256, 1, 0.8f, false, false},  // 1: hard shadow edges, no anti-aliasing
      {0.75f, true, 512, 4, 0.9f, true, true},     // 2: the anti-aliased copy is the scale-up
      {0.875f, true, 512, 4, 1.0f, true, true},    // 3
      {1.0f, true, 512, 4, 1.0f, true, true},      // 4
  };
  return kLevels[std::clamp(level, 0, 4)];
}

}  // namespace gw::render
