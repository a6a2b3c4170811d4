/*
 * Paints antialiased shapes and text into an RGBA8 image held in memory. A shape is a function
 * from a point to a signed distance, and the builders wrap such functions in one another, so
 * nothing is evaluated until a canvas samples them. Fills turn the distance at each pixel centre
 * into coverage and pass it with a colour to one shared source-over blend. Later calls therefore
 * lie on top of earlier ones, and callers paint from back to front: shadow, outline, body,
 * highlight.
 */
#include "render/ui/art/paint.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gw::render::art {

// Takes 0xRRGGBB; the shift binds tighter than the mask. 0xffe27a gives red 1.0, green 226/255 =
// 0.886 and blue 122/255 = 0.478.
glm::vec4 Hex(unsigned rgb, float alpha) {
  return {static_cast<float>(rgb >> 16 & 0xffu) / 255.0f, static_cast<float>(rgb >> 8 & 0xffu) / 255.0f,
          static_cast<float>(rgb & 0xffu) / 255.0f, alpha};
}

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

glm::vec4 Shade(const glm::vec4& c, float f) {
  if (f <= 1.0f) return {c.r * f, c.g * f, c.b * f, c.a};
  const float t = std::min(f - 1.0f, 1.0f);
  return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}

// The box is shrunk by r and the distance then reduced by r, which rounds the corners without
// moving the sides. The length term measures points outside the shrunk box, the min/max term those
// inside it. Keep r within half the shorter side.
Sdf RoundBox(glm::vec2 lo, glm::vec2 hi, float r) {
  return [=](glm::vec2 p) {
    const glm::vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f - glm::vec2(r);
    const glm::vec2 q = glm::abs(p - c) - h;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

Sdf Disc(glm::vec2 c, float r) {
  return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

Sdf Capsule(glm::vec2 a, glm::vec2 b, float r) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // The floor under the squared length keeps a == b from dividing by zero; the capsule is then a
    // disc.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - r;
  };
}

// The size of the result is the distance to the nearest edge, and its sign comes from counting
// crossings of a ray (even-odd). The last point joins the first, so the outline need not repeat
// it. With no points the loop is skipped and everything is far outside.
Sdf Poly(std::vector<glm::vec2> pts) {
  return [pts = std::move(pts)](glm::vec2 p) {
    bool inside = false;
    float best = 1e9f;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const glm::vec2 a = pts[j], b = pts[i], ab = b - a;
      // The first test holds only when the edge spans p's row, so b.y - a.y is not zero in the
      // division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
      best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return inside ? -best : best;
  };
}

// The width is centred on the radius: r 46 and w 10 cover the band from 41 to 51.
Sdf Ring(glm::vec2 c, float r, float w) {
  return [=](glm::vec2 p) { return std::fabs(glm::length(p - c) - r) - w * 0.5f; };
}

// Combined shapes keep the right sign, but away from the edge the value can differ from the true
// distance. That matters when Grow, Stroke or Shadow is applied to the result.
Sdf Union(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](glm::vec2 p) { return a(p) - by; };
}
Sdf Moved(Sdf a, glm::vec2 by) {
  // Moving the shape by +by means sampling the original at p - by.
  return [=](glm::vec2 p) { return a(p - by); };
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int n) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < n * 2; ++i) {
    // Starts at -90 degrees, which points up because y runs down, and steps by 180/n degrees. Five
    // points give ten corners, 36 degrees apart, alternating outer and inner.
    const float a = -1.5707963f + static_cast<float>(i) * 3.1415927f / static_cast<float>(n);
    const float r = (i % 2 == 0) ? outer : inner;
    pts.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  return pts;
}

Canvas::Canvas(int width, int height) {
  m_Image.width = width;
  m_Image.height = height;
  m_Image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

// Colours are stored without being multiplied by alpha, hence the division by outA. Opaque red at
// half coverage over an empty pixel gives full red at alpha 0.5, not a darkened red that would
// leave a fringe.
void BlendPixel(std::uint8_t* px, const glm::vec4& c, float cover) {
  const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const float dstA = static_cast<float>(px[3]) / 255.0f;
  const float outA = a + dstA * (1.0f - a);
  for (int k = 0; k < 3; ++k) {
    const float src = std::clamp(c[k], 0.0f, 1.0f);
    const float dst = static_cast<float>(px[k]) / 255.0f;
    const float out = outA > 0.0f ? (src * a + dst * dstA * (1.0f - a)) / outA : 0.0f;
    px[k] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
  }
  px[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
}

// Does no bounds test; callers must keep x and y inside the canvas.
void Canvas::Blend(int x, int y, const glm::vec4& c, float cover) {
  BlendPixel(&m_Image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4], c, cover);
}

void Canvas::FillBy(const Sdf& shape, const std::function<glm::vec4(glm::vec2)>& colour) {
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // A one-pixel ramp across the edge: distance -0.5 gives full coverage, 0 gives half, and 0.5
      // gives none.
      const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cover > 0.0f) Blend(x, y, colour(p), cover);
    }
  }
}

void Canvas::Fill(const Sdf& shape, const glm::vec4& colour) {
  FillBy(shape, [&](glm::vec2) { return colour; });
}

void Canvas::FillGradient(const Sdf& shape, const glm::vec4& top, const glm::vec4& bottom, float y0, float y1) {
  FillBy(shape, [&](glm::vec2 p) { return Mix(top, bottom, (p.y - y0) / std::max(y1 - y0, 1.0f)); });
}

void Canvas::Stroke(const Sdf& shape, float width, const glm::vec4& colour) {
  // The band is centred on the shape's edge, half the width to each side, so a stroke also reaches
  // outside the shape.
  Fill([&](glm::vec2 p) { return std::fabs(shape(p)) - width * 0.5f; }, colour);
}

void Canvas::Shadow(const Sdf& shape, glm::vec2 offset, float blur, const glm::vec4& colour) {
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float d = shape(p - offset);
      // The ramp is blur pixels wide and centred on the edge. With blur 10 it runs from -5 to 5;
      // squaring the coverage below leaves a quarter at the edge itself and softens the outer
      // tail.
      const float cover = std::clamp(0.5f - d / std::max(blur, 1.0f), 0.0f, 1.0f);
      if (cover > 0.0f) Blend(x, y, colour, cover * cover);
    }
  }
}

void Canvas::Raised(const Sdf& shape, const glm::vec4& colour, float outline, float top, float bottom) {
  if (bottom < 0.0f) bottom = static_cast<float>(Height());
  // Pushed down past the outline's width, so that the shadow shows below the dark rim instead of
  // hiding under it.
  Shadow(shape, {0.0f, outline + 1.0f}, outline * 1.5f, glm::vec4(0, 0, 0, 0.45f * colour.a));
  Fill(Grow(shape, outline), Hex(0x14161a, colour.a));
  FillGradient(shape, Shade(colour, 1.18f), Shade(colour, 0.78f), top, bottom);
  // Light from the top left: a soft sheen on the upper part.
  const float span = bottom - top;
  // The sheen is inset from the edge and cut off at 45 percent of the span. Its alpha falls from
  // 0.16 at the top to 0 at that cut, so no line shows there.
  FillBy(Intersect(Grow(shape, -outline * 0.6f), [=](glm::vec2 p) { return p.y - (top + span * 0.45f); }),
         [=](glm::vec2 p) { return glm::vec4(1, 1, 1, 0.16f * (1.0f - (p.y - top) / (span * 0.45f)) * colour.a); });
}

void Canvas::Text(TTF_Font* font, const std::string& text, glm::vec2 centre, const glm::vec4& colour, float outline,
                  const glm::vec4& outlineColour) {
  if (font == nullptr || text.empty()) return;
  // Rendered in white because only the alpha is used, as glyph coverage; the colour comes in when
  // blending.
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (raw == nullptr) return;
  // On a little-endian machine this format lies in memory as R, G, B, A, which is why alphaAt
  // reads byte 3.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) return;
  const int x0 = static_cast<int>(std::lround(centre.x - static_cast<float>(s->w) * 0.5f));
  const int y0 = static_cast<int>(std::lround(centre.y - static_cast<float>(s->h) * 0.5f));
  auto alphaAt = [&](int x, int y) {
    // Outside the surface counts as empty, so the rim pass can sample beyond the glyphs' box.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0.0f;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    return static_cast<float>(row[x * 4 + 3]) / 255.0f;
  };
  const int o = static_cast<int>(std::ceil(outline));
  // Pass 0 lays the rim and pass 1 the glyphs over it. Without an outline the rim pass is skipped.
  for (int pass = (o > 0 ? 0 : 1); pass < 2; ++pass) {
    for (int y = -o; y < s->h + o; ++y) {
      for (int x = -o; x < s->w + o; ++x) {
        const int cx = x0 + x, cy = y0 + y;
        if (cx < 0 || cy < 0 || cx >= Width() || cy >= Height()) continue;
        float a = 0.0f;
        if (pass == 0) {
          // The rim: the glyphs grown by the outline width (a round brush).
          for (int dy = -o; dy <= o; ++dy) {
            for (int dx = -o; dx <= o; ++dx) {
              if (static_cast<float>(dx * dx + dy * dy) > outline * outline + 0.5f) continue;
              a = std::max(a, alphaAt(x + dx, y + dy));
            }
          }
          Blend(cx, cy, outlineColour, a);
        } else {
          a = alphaAt(x, y);
          if (a > 0.0f) Blend(cx, cy, colour, a);
        }
      }
    }
  }
  SDL_FreeSurface(s);
}

}  // namespace gw::render::art
