#pragma once
// The UI's coordinate space. Layouts are authored for a reference size; the
// canvas scales them uniformly (never stretched) so the reference area always
// fits the window, and the spare room on the longer side widens the canvas.
// Widgets anchored to an edge use Size() to stay on that edge.
#include <glm/glm.hpp>

namespace gw::render {

struct UiCanvas {
  float referenceWidth = 1280.0f;
  float referenceHeight = 720.0f;
  int pixelWidth = 1280;
  int pixelHeight = 720;

  // Pixels per canvas unit.
  float Scale() const;
  // The canvas size in layout units: at least the reference on both axes and
  // exactly it on one.
  glm::vec2 Size() const;
  // Canvas units (origin top-left, y down) to framebuffer pixels (same origin).
  glm::vec2 ToPixels(const glm::vec2& canvas) const;
  glm::vec2 ToCanvas(const glm::vec2& pixels) const;
};

}  // namespace gw::render
