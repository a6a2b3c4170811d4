#pragma once
// Lays marked-up text out in its box the way the interface draws it: at the label's
// size when it fits; otherwise wrapped at spaces when the box has room for more lines,
// and made smaller until it fits. Shared by the renderer and the layout checks.
#include "render/ui/markup.h"
#include "render/ui/text_renderer.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace gw::render {

struct TextWord {
  std::string text;
  glm::vec4 colour{1.0f};
  bool hangul = false;
  bool space = false;
  bool newline = false;
};

struct TextLayout {
  struct Placed {
    size_t word;  // index into words
    float x;      // pixels from the line's start
    int width;
  };
  std::vector<TextWord> words;
  std::vector<std::vector<Placed>> lines;
  std::vector<float> widths;  // pixels, per line
  float lineHeight = 0.0f;    // pixels
  int pixelSize = 0;
  bool fits = true;           // false: even the smallest size overflows the box
  float Widest() const;
  float Height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// `box` in pixels; `fontSize` in canvas units, `scale` pixels per unit.
TextLayout LayOutText(TextRenderer& text, const std::vector<TextRun>& runs, glm::vec2 box, float fontSize, float scale);

}  // namespace gw::render
