/*
 * Derives one uniform scale from the window and reference sizes, and bases the canvas size and
 * both conversions on it.
 */
#include "render/ui/ui_canvas.h"

#include <algorithm>

namespace gw::render {

float UiCanvas::Scale() const {
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f || pixelWidth <= 0 || pixelHeight <= 0) return 1.0f;
  // The tighter axis wins: 1600 by 720 pixels gives min(1.25, 1) = 1.
  return std::min(static_cast<float>(pixelWidth) / referenceWidth, static_cast<float>(pixelHeight) / referenceHeight);
}

glm::vec2 UiCanvas::Size() const {
  const float s = Scale();
  return {static_cast<float>(std::max(pixelWidth, 1)) / s, static_cast<float>(std::max(pixelHeight, 1)) / s};
}

glm::vec2 UiCanvas::ToPixels(const glm::vec2& canvas) const { return canvas * Scale(); }

glm::vec2 UiCanvas::ToCanvas(const glm::vec2& pixels) const { return pixels / Scale(); }

}  // namespace gw::render
