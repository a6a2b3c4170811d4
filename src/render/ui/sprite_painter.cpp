/*
 * Draws a square picture for any sprite name from the name alone, so the same name gives the same
 * picture. PaintSprite runs through an ordered chain of name tests in which the first match wins;
 * a name that matches none gets a tile whose colour and symbol come from hashes. Canvas turns
 * signed distances into pixel coverage and blends shapes in call order, so shadows and plates come
 * before what lies on them. Coordinates are plain pixels on a 64 by 64 grid and don't scale with
 * kSpriteSize.
 */
#include "render/ui/sprite_painter.h"

#include "render/ui/art/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <string>
#include <vector>

namespace gw::render {
namespace {

// Owns one image that starts fully transparent. Take moves it out, so it has to be the last call
// on a canvas.
class Canvas {
 public:
  Canvas() {
    m_Image.width = m_Image.height = kSpriteSize;
    m_Image.rgba.assign(static_cast<size_t>(kSpriteSize * kSpriteSize * 4), 0);
  }
  Image Take() { return std::move(m_Image); }

  // Blends `colour` into pixels where the signed distance `sd(x, y)` (negative
  // inside, in pixels) says the shape is, anti-aliased over one pixel.
  template <typename Sd>
  void Shape(const glm::vec4& colour, Sd sd) {
    for (int y = 0; y < kSpriteSize; ++y) {
      for (int x = 0; x < kSpriteSize; ++x) {
        // Distances are measured at the pixel's centre, hence the half.
        const float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // A distance of -0.5 or less covers the pixel fully, 0 covers half of it and 0.5 or more
        // leaves it alone.
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0.0f) Blend(x, y, colour, cover);
      }
    }
  }
  void RoundRect(float x0, float y0, float x1, float y1, float r, const glm::vec4& c) {
    Shape(c, [=](float x, float y) {
      const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
      // The box is shrunk by the radius, and the radius is taken off the distance again at the
      // end, which rounds the corners. For 2..62 with r 10 the inner half width is 20; at x 62,
      // halfway down, qx is 10 and the distance 0, exactly the edge. The radius must not exceed
      // half the shorter side.
      const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
      const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    });
  }
  void Circle(float cx, float cy, float r, const glm::vec4& c) {
    Shape(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void Ring(float cx, float cy, float r, float width, const glm::vec4& c) {
    // The radius runs along the middle of the band: 29 with width 3 covers 27.5 to 30.5.
    Shape(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
  }
  void Segment(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c) {
    Shape(c, [=](float x, float y) {
      const glm::vec2 p(x, y), ab = b - a;
      // Clamping t to the ends gives the stroke round caps. The lower bound on the divisor turns a
      // segment of no length into a dot instead of dividing by zero.
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
      return glm::length(p - (a + ab * t)) - width * 0.5f;
    });
  }
  void Polygon(const std::vector<glm::vec2>& pts, const glm::vec4& c) {
    Shape(c, [&](float x, float y) {
      // Even-odd inside test plus distance to the nearest edge.
      bool inside = false;
      float best = 1e9f;
      // The index j trails i and starts at the last point, which closes the outline without
      // repeating the first point. An empty list skips the loop, and the large distance left in
      // best draws nothing.
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const glm::vec2 a = pts[j], b = pts[i], p(x, y), ab = b - a;
        // The first test holds only if the edge crosses this height, so b.y - a.y can't be zero in
        // the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
      }
      return inside ? -best : best;
    });
  }

 private:
  // Does no range check; Shape only passes positions inside the image.
  void Blend(int x, int y, const glm::vec4& c, float cover) {
    art::BlendPixel(&m_Image.rgba[static_cast<size_t>((y * kSpriteSize + x) * 4)], c, cover);
  }
  Image m_Image;
};

const glm::vec4 kWhite(1.0f), kBlack(0.0f, 0.0f, 0.0f, 1.0f), kShadow(0.0f, 0.0f, 0.0f, 0.45f);

// Finds part anywhere in name, ignoring ASCII case.
bool Has(std::string_view name, std::string_view part) {
  std::string a(name), b(part);
  for (char& ch : a) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char& ch : b) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return a.find(b) != std::string::npos;
}

// Segments a..g of a seven-segment digit: top, upper right, lower right,
// bottom, lower left, upper left, middle.
void Digit(Canvas& c, int d, const glm::vec4& colour) {
  // Bit s of an entry switches on seg[s], so the two tables must keep the same segment order. The
  // digit d must be 0 to 9.
  static const std::uint8_t kMasks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float l = 18.0f, r = 46.0f, t = 8.0f, m = 32.0f, b = 56.0f, w = 7.0f;
  const glm::vec2 seg[7][2] = {{{l, t}, {r, t}}, {{r, t}, {r, m}}, {{r, m}, {r, b}}, {{l, b}, {r, b}},
                               {{l, m}, {l, b}}, {{l, t}, {l, m}}, {{l, m}, {r, m}}};
  // All shadows are drawn before any coloured segment; in a single pass, a later segment's shadow
  // would darken one already drawn.
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < 7; ++s) {
      if ((kMasks[d] >> s & 1) == 0) continue;
      const glm::vec2 o = pass == 0 ? glm::vec2(2.0f, 2.0f) : glm::vec2(0.0f);
      c.Segment(seg[s][0] + o, seg[s][1] + o, w + (pass == 0 ? 2.0f : 0.0f), pass == 0 ? kShadow : colour);
    }
  }
}

std::vector<glm::vec2> Star(float cx, float cy, float outer, float inner) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which points up because y runs down, and turns 36 degrees a step.
    // Even steps are tips and odd ones notches.
    const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  return pts;
}

void Face(Canvas& c, int n) {
  static const int kSkin[4] = {0xe8b890, 0xf0c8a8, 0xa87050, 0xe0b088};
  static const int kHair[4] = {0x3b2414, 0xd8b048, 0x141414, 0x8a3018};
  auto rgb = [](int h) {
    return glm::vec4(static_cast<float>(h >> 16 & 0xff) / 255.0f, static_cast<float>(h >> 8 & 0xff) / 255.0f,
                     static_cast<float>(h & 0xff) / 255.0f, 1.0f);
  };
  // The second modulo brings negative numbers into range: -1 gives 3, and 5 gives 1.
  const int i = ((n % 4) + 4) % 4;
  c.RoundRect(2, 2, 62, 62, 10, glm::vec4(0.2f, 0.25f, 0.3f, 1.0f));
  c.Circle(32, 36, 20, rgb(kSkin[i]));
  // Drawn over the head's circle to cover its top; the eyes and mouth follow lower down.
  c.RoundRect(12, 12, 52, 28, 8, rgb(kHair[i]));
  c.Circle(25, 37, 3, kBlack);
  c.Circle(39, 37, 3, kBlack);
  c.Segment({26, 47}, {38, 47}, 2.5f, glm::vec4(0.5f, 0.2f, 0.2f, 1.0f));
}

void Gun(Canvas& c) {
  c.RoundRect(2, 10, 62, 54, 8, glm::vec4(0.15f, 0.17f, 0.2f, 0.9f));
  const glm::vec4 metal(0.75f, 0.78f, 0.82f, 1.0f);
  c.RoundRect(8, 24, 56, 32, 2, metal);
  c.Polygon({{14, 30}, {24, 30}, {22, 46}, {14, 46}}, metal);
  c.RoundRect(44, 20, 50, 24, 1, metal);
}

}  // namespace

glm::vec4 NameColour(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char ch : name) {
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  // A hue from the hash at fixed saturation and value, so tiles stay readable.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  // The second strongest channel rises and falls as the hue moves through its six sectors. A
  // remainder of 90 gives hue 1.5, x = 0.5 and sector 1, so rgb is (0.5, 1, 0).
  const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
  glm::vec3 rgb;
  switch (static_cast<int>(hue)) {
    case 0: rgb = {1, x, 0}; break;
    case 1: rgb = {x, 1, 0}; break;
    case 2: rgb = {0, 1, x}; break;
    case 3: rgb = {0, x, 1}; break;
    case 4: rgb = {x, 0, 1}; break;
    default: rgb = {1, 0, x}; break;
  }
  // Channels are squeezed into 0.25..0.8, so no tile is near black or white. The example above
  // becomes (0.525, 0.8, 0.25).
  return {0.25f + rgb * 0.55f, 1.0f};
}

int SpriteDigit(std::string_view name) {
  if (name.size() < 2) return -1;
  const char last = name.back();
  if (last < '0' || last > '9') return -1;
  // Only a single digit right after an underscore counts: "text_combo_7" gives 7, while "timer_12"
  // gives -1.
  if (name[name.size() - 2] != '_') return -1;
  // Numbered families that are not digits.
  if (Has(name, "face") || Has(name, "day") || Has(name, "stage")) return -1;
  if (!(Has(name, "combo") || Has(name, "timer") || Has(name, "number") || Has(name, "digit") ||
        Has(name, "num"))) {
    return -1;
  }
  return last - '0';
}

// Returns the words after the prefix in capitals, with underscores as spaces:
// "result_text_time_over" becomes "TIME OVER". CaptionColour compares against this spelling. An
// empty result means the name isn't a caption.
std::string SpriteCaption(std::string_view name) {
  constexpr std::string_view kPrefix = "result_text_";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return {};
  std::string out;
  for (char ch : name.substr(kPrefix.size())) {
    out += ch == '_' ? ' ' : static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  }
  return out;
}

std::string SpriteWord(std::string_view name) {
  constexpr std::string_view kPrefix = "text_";
  // Digit sprites share this prefix and are turned away, so "text_combo_7" doesn't become the word
  // "COMBO 7".
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size() || SpriteDigit(name) >= 0) return {};
  std::string out;
  for (char ch : name.substr(kPrefix.size())) {
    out += ch == '_' ? ' ' : static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  }
  return out;
}

glm::vec4 CaptionColour(std::string_view caption) {
  // A won day reads in gold, a lost one in red; anything else in white.
  if (caption == "CLEAR" || caption == "SUCCESS" || caption == "WIN") return {1.0f, 0.82f, 0.2f, 1.0f};
  if (caption == "DEAD" || caption == "FAIL" || caption == "FAILED" || caption == "TIME OVER" || caption == "GAME OVER") {
    return {0.95f, 0.25f, 0.2f, 1.0f};
  }
  return glm::vec4(1.0f);
}

Image PaintSprite(std::string_view name) {
  Canvas c;
  const int digit = SpriteDigit(name);
  // Captions are tested before digits, so a name with the result prefix stays a banner even if it
  // also ends like a digit sprite.
  if (const std::string caption = SpriteCaption(name); !caption.empty()) {
    // A banner: a plate (tinted by the widget's colour) in a rim of the
    // outcome's colour; the layout's label sets the words on it.
    c.RoundRect(0, 0, 64, 64, 14, CaptionColour(caption));
    // Inset by 4 pixels, which leaves a rim of the outcome's colour showing.
    c.RoundRect(4, 4, 60, 60, 11, kWhite);
  } else if (digit >= 0) {
    Digit(c, digit, kWhite);
  } else if (name.starts_with("ui_face_")) {
    int n = 0;
    // Reads the number after the 8 characters of the prefix and ignores anything that isn't a
    // digit, so "ui_face_03" gives 3.
    for (char ch : name.substr(8)) n = (ch >= '0' && ch <= '9') ? n * 10 + (ch - '0') : n;
    Face(c, n);
  } else if (name.starts_with("Gun_")) {
    Gun(c);
  } else if (name == "white" || name == "bar_fill") {
    // The tiny radius keeps the corners square, and the shape spans the whole image so that
    // stretching it shows no transparent margin.
    c.RoundRect(0, 0, 64, 64, 0.01f, kWhite);
  } else if (name == "toggle_on" || name == "toggle_off") {
    c.RoundRect(4, 4, 60, 60, 10, glm::vec4(0.1f, 0.12f, 0.15f, 0.9f));
    c.RoundRect(8, 8, 56, 56, 8, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    if (name == "toggle_on") {
      c.Segment({18, 33}, {28, 44}, 7, glm::vec4(0.15f, 0.7f, 0.25f, 1.0f));
      c.Segment({28, 44}, {47, 20}, 7, glm::vec4(0.15f, 0.7f, 0.25f, 1.0f));
    }
  } else if (name == "slider_knob" || name == "joystick_knob") {
    c.Circle(33, 34, 26, kShadow);
    c.Circle(32, 32, 26, glm::vec4(0.92f, 0.92f, 0.95f, 1.0f));
    c.Circle(32, 32, 18, glm::vec4(0.75f, 0.77f, 0.82f, 1.0f));
  } else if (name == "joystick") {
    c.Circle(32, 32, 30, glm::vec4(0.0f, 0.0f, 0.0f, 0.3f));
    c.Ring(32, 32, 29, 3, glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
  } else if (Has(name, "star")) {
    // The shadow is the same star moved one pixel right and two down, left visible along the lower
    // right edges.
    c.Polygon(Star(33, 35, 29, 12), kShadow);
    c.Polygon(Star(32, 33, 29, 12), glm::vec4(1.0f, 0.82f, 0.15f, 1.0f));
  } else if (Has(name, "check")) {
    c.Segment({12, 34}, {26, 48}, 9, glm::vec4(0.2f, 0.8f, 0.3f, 1.0f));
    c.Segment({26, 48}, {52, 16}, 9, glm::vec4(0.2f, 0.8f, 0.3f, 1.0f));
  } else if (Has(name, "heart")) {
    const glm::vec4 red(0.9f, 0.12f, 0.15f, 1.0f);
    // Two circles make the lobes and a triangle the point. The colour is opaque, so the overlaps
    // don't show.
    c.Circle(22, 24, 13, red);
    c.Circle(42, 24, 13, red);
    c.Polygon({{10, 30}, {54, 30}, {32, 56}}, red);
  } else if (Has(name, "lock")) {
    c.Ring(32, 24, 12, 6, glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));
    c.RoundRect(14, 28, 50, 56, 5, glm::vec4(0.85f, 0.7f, 0.2f, 1.0f));
  } else if (name.starts_with("ib_") || Has(name, "btn") || Has(name, "button")) {
    // Reached only when no symbol matched above, so "btn_lock" is drawn as a padlock and not as a
    // button.
    const glm::vec4 base = NameColour(name);
    c.RoundRect(2, 5, 62, 62, 10, kShadow);
    // Ends 4 pixels above the shadow's lower edge, leaving a dark strip below that gives the
    // button depth.
    c.RoundRect(2, 2, 62, 58, 10, base);
    c.RoundRect(6, 5, 58, 28, 8, glm::vec4(1.0f, 1.0f, 1.0f, 0.18f));
  } else {
    // An unknown name still reads as "something is here": a tile and a symbol.
    const glm::vec4 base = NameColour(name);
    c.RoundRect(3, 3, 61, 61, 9, base);
    // A different hash from the one in NameColour, so names that share a colour can still differ
    // in their symbol.
    std::uint32_t h = 0;
    for (char ch : name) h = h * 31u + static_cast<unsigned char>(ch);
    const glm::vec4 mark(1.0f, 1.0f, 1.0f, 0.85f);
    switch (h % 4u) {
      case 0: c.Circle(32, 32, 14, mark); break;
      case 1: c.Polygon({{32, 14}, {50, 48}, {14, 48}}, mark); break;
      case 2: c.Polygon({{32, 12}, {52, 32}, {32, 52}, {12, 32}}, mark); break;
      default: c.Polygon(Star(32, 33, 20, 9), mark); break;
    }
  }
  return c.Take();
}

}  // namespace gw::render
