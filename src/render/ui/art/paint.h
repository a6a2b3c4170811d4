#pragma once
// A small vector painter for the interface art: shapes given by signed distance,
// filled flat or with a gradient, with outlines and soft shadows, anti-aliased over
// one pixel; text set with the game's own fonts. The art tool paints every sprite
// with it; the pictures it makes are shipped, so the game never paints at run time.
#include "render/image/image.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace gw::render::art {

// Source-over blend of colour c, at coverage `cover`, into one RGBA8 pixel.
void BlendPixel(std::uint8_t* px, const glm::vec4& c, float cover);

using Sdf = std::function<float(glm::vec2)>;  // negative inside, in pixels

glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t);
glm::vec4 Shade(const glm::vec4& c, float factor);  // below 1 darker, above lighter

// Shapes as distance functions (pixel coordinates, y down).
Sdf RoundBox(glm::vec2 lo, glm::vec2 hi, float radius);
Sdf Disc(glm::vec2 centre, float radius);
Sdf Capsule(glm::vec2 a, glm::vec2 b, float radius);
Sdf Poly(std::vector<glm::vec2> points);
Sdf Ring(glm::vec2 centre, float radius, float width);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);
Sdf Moved(Sdf a, glm::vec2 by);
std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner, int points = 5);

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return m_Image.width; }
  int Height() const { return m_Image.height; }
  glm::vec2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }

  void Fill(const Sdf& shape, const glm::vec4& colour);
  // A vertical gradient from `top` to `bottom` across the shape's rows [y0, y1].
  void FillGradient(const Sdf& shape, const glm::vec4& top, const glm::vec4& bottom, float y0, float y1);
  // Any colour per pixel.
  void FillBy(const Sdf& shape, const std::function<glm::vec4(glm::vec2)>& colour);
  void Stroke(const Sdf& shape, float width, const glm::vec4& colour);
  // A blurred copy of the shape, offset: the drop shadow of a raised piece.
  void Shadow(const Sdf& shape, glm::vec2 offset, float blur, const glm::vec4& colour);
  // The usual raised piece: shadow, dark outline, gradient body, top highlight.
  void Raised(const Sdf& shape, const glm::vec4& colour, float outline = 3.0f, float top = 0.0f, float bottom = -1.0f);

  // Text centred at a point, in a font; `outline` pixels of dark rim around it.
  void Text(TTF_Font* font, const std::string& text, glm::vec2 centre, const glm::vec4& colour, float outline = 0.0f,
            const glm::vec4& outlineColour = glm::vec4(0, 0, 0, 1));

  Image Take() { return std::move(m_Image); }
  const Image& Peek() const { return m_Image; }

 private:
  void Blend(int x, int y, const glm::vec4& c, float cover);
  Image m_Image;
};

}  // namespace gw::render::art
