// Flat icons with a dark outline, lit from the top left: money, header and tab
// icons, marks, stars and the reward tiles of the calendar.

#include "render/ui/art/ui_art_parts.h"

#include <cmath>

namespace gw::render::art {

using namespace palette;

namespace {

constexpr float kPi = 3.1415927f;

// The outline is added outside the shape, so the shape must leave room for it and the shadow
// inside the canvas. The gradient spans the whole canvas height: a small shape shows only part of
// the range from light to dark.
void Outlined(Canvas& c, const Sdf& shape, const glm::vec4& colour, float outline = 5.0f) {
  c.Shadow(shape, {2, 4}, 4, glm::vec4(0, 0, 0, 0.35f));
  c.Fill(Grow(shape, outline), kInk);
  c.FillGradient(shape, Shade(colour, 1.15f), Shade(colour, 0.8f), 0, static_cast<float>(c.Height()));
}

// Moves the image out of the canvas, so this must be the last use of c.
AtlasPiece Take(const std::string& name, Canvas& c) {
  AtlasPiece p;
  p.name = name;
  p.image = c.Take();
  return p;
}

// The teeth reach 0.92r plus their own radius of 0.16r, which is 1.08r. With r 54 that is 58.3,
// and the 5 pixel outline brings it to 63.3, just inside the 64 from the centre to the side of a
// 128 canvas.
Sdf Gear(glm::vec2 m, float r, int teeth) {
  Sdf g = Disc(m, r * 0.78f);
  for (int i = 0; i < teeth; ++i) {
    const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(teeth);
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Each tooth starts at 0.6r, well inside the disc, so no gap shows at its root.
    g = Union(g, Capsule(m + d * r * 0.6f, m + d * r * 0.92f, r * 0.16f));
  }
  return Subtract(g, Disc(m, r * 0.32f));
}

}  // namespace

// The gradient follows the coin's own height, so coins at different places in one icon are lit
// alike. The outline stays 4 pixels whatever the radius.
void PaintCoin(Canvas& c, glm::vec2 m, float r) {
  const Sdf rim = Disc(m, r);
  c.Fill(Grow(rim, 4), kInk);
  c.FillGradient(rim, Hex(0xffe27a), Hex(0xd18f12), m.y - r, m.y + r);
  c.Stroke(Disc(m, r * 0.72f), r * 0.1f, Hex(0xb07410, 0.9f));
  // The highlight is a disc shifted up and left, clipped at 0.66r. The engraved ring's inner edge
  // is at 0.67r, so the two do not overlap.
  c.Fill(Intersect(Disc(m, r * 0.66f), Disc(m + glm::vec2(-r * 0.3f, -r * 0.35f), r * 0.5f)), glm::vec4(1, 1, 1, 0.3f));
}

// Parts are placed as shares of the size, while outlines and shadow are fixed in pixels. The bow
// rises above lo.y, so leave room there: with lo (18, 26) and hi (110, 112) its outline reaches up
// to about y 20.
void PaintCrate(Canvas& c, glm::vec2 lo, glm::vec2 hi, const glm::vec4& body, const glm::vec4& band) {
  const glm::vec2 size = hi - lo;
  const Sdf box = RoundBox(lo + glm::vec2(0, size.y * 0.28f), hi, size.x * 0.06f);
  // The lid ends at 40 percent of the height and the box starts at 28, so they overlap and no gap
  // opens between them.
  const Sdf lid = RoundBox(lo + glm::vec2(-size.x * 0.04f, size.y * 0.12f), glm::vec2(hi.x + size.x * 0.04f, lo.y + size.y * 0.4f),
                           size.x * 0.06f);
  c.Shadow(box, {0, 8}, 10, glm::vec4(0, 0, 0, 0.45f));
  // One outline around both parts together; outlining each alone would draw a dark line between
  // lid and box.
  c.Fill(Grow(Union(box, lid), 5), kInk);
  c.FillGradient(box, Shade(body, 1.05f), Shade(body, 0.7f), lo.y + size.y * 0.28f, hi.y);
  c.FillGradient(lid, Shade(body, 1.3f), Shade(body, 0.95f), lo.y + size.y * 0.12f, lo.y + size.y * 0.4f);
  const float mx = (lo.x + hi.x) * 0.5f;
  const Sdf ribbon = Union(RoundBox({mx - size.x * 0.09f, lo.y + size.y * 0.12f}, {mx + size.x * 0.09f, hi.y}, 2),
                           RoundBox({lo.x, lo.y + size.y * 0.55f}, {hi.x, lo.y + size.y * 0.66f}, 2));
  // Clipping to the crate's silhouette keeps the bands from showing outside its rounded corners.
  c.Fill(Intersect(ribbon, Union(box, lid)), band);
  // The bow on top.
  const glm::vec2 top(mx, lo.y + size.y * 0.1f);
  for (float s : {-1.0f, 1.0f}) {
    const Sdf loop = Disc(top + glm::vec2(s * size.x * 0.12f, -size.y * 0.02f), size.x * 0.1f);
    c.Fill(Grow(loop, 4), kInk);
    c.Fill(Subtract(loop, Disc(top + glm::vec2(s * size.x * 0.12f, -size.y * 0.02f), size.x * 0.04f)), Shade(band, 1.1f));
  }
  // Painted last to cover the small gap between the loops, whose inner edges stop 0.02 of the
  // width from the middle on each side.
  c.Fill(Disc(top, size.x * 0.06f), Shade(band, 0.9f));
}

// Picks the picture by exact name. Most branches paint on the shared 128x128 canvas and fall
// through to the common end; those needing another size use their own canvas and return early. An
// unknown name returns false and leaves out untouched.
bool PaintIcon(const std::string& name, const Fonts& fonts, AtlasPiece& out) {
  Canvas c(128, 128);
  const glm::vec2 m(64, 64);
  if (name == "ui_gold") {
    PaintCoin(c, {52, 76}, 36);
    // Painted second, so this coin's dark rim cuts across the first and separates the two.
    PaintCoin(c, {78, 52}, 36);
  } else if (name == "ui_cash") {
    // A green gem: the premium currency.
    const Sdf gem = Poly({{34, 30}, {94, 30}, {116, 54}, {64, 112}, {12, 54}});
    Outlined(c, gem, kCash);
    // These facets reuse the gem's top corners, so the pale areas meet its edge exactly.
    c.Fill(Poly({{34, 30}, {94, 30}, {80, 54}, {48, 54}}), glm::vec4(1, 1, 1, 0.35f));
    c.Fill(Poly({{48, 54}, {80, 54}, {64, 108}}), glm::vec4(1, 1, 1, 0.15f));
  } else if (name == "ui_plus") {
    const Sdf disc = Disc(m, 52);
    Outlined(c, disc, kPositive, 4);
    const Sdf cross = Union(RoundBox({56, 30}, {72, 98}, 5), RoundBox({30, 56}, {98, 72}, 5));
    c.Fill(Grow(cross, 3), glm::vec4(0, 0, 0, 0.35f));
    c.Fill(cross, kText);
  } else if (name == "ui_option") {
    Outlined(c, Gear(m, 54, 8), Hex(0xc9cdd3));
  } else if (name == "ui_attendance") {
    // A calendar page with a ring binding and a check.
    const Sdf page = RoundBox({16, 24}, {112, 114}, 12);
    Outlined(c, page, kText);
    // The half-plane keeps only the rows above y 50, and the intersection gives the coloured band
    // the page's rounded top corners.
    c.Fill(Intersect(page, [](glm::vec2 p) { return p.y - 50.0f; }), kDanger);
    for (float x : {40.0f, 88.0f}) {
      c.Fill(Grow(RoundBox({x - 5, 12}, {x + 5, 40}, 4), 3), kInk);
      c.Fill(RoundBox({x - 5, 12}, {x + 5, 40}, 4), kSteel);
    }
    const Sdf tick = Union(Capsule({42, 80}, {58, 96}, 6), Capsule({58, 96}, {88, 64}, 6));
    c.Fill(tick, kPositive);
  } else if (name == "ui_new") {
    // The "new" badge: a red disc with an exclamation mark.
    const Sdf disc = Disc(m, 50);
    Outlined(c, disc, kDanger, 5);
    c.Fill(RoundBox({56, 26}, {72, 76}, 6), kText);
    c.Fill(Disc({64, 94}, 9), kText);
  } else if (name == "ui_arrow_left" || name == "ui_arrow_right") {
    const bool left = name == "ui_arrow_left";
    const Sdf arrow = left ? Poly({{28, 64}, {88, 18}, {88, 110}}) : Poly({{100, 64}, {40, 18}, {40, 110}});
    // Shrinking by 4 and then outlining by 5 puts the dark edge just 1 pixel outside the triangle
    // as given.
    Outlined(c, Grow(arrow, -4), kAmber, 5);
  } else if (name == "ui_map_pointer") {
    // A pin over the current stage.
    const Sdf pin = Union(Disc({64, 46}, 36), Poly({{36, 66}, {92, 66}, {64, 122}}));
    Outlined(c, pin, kAmber);
    c.Fill(Disc({64, 46}, 14), kInk);
  } else if (name == "ui_loading" || name == "icon_loading") {
    // Eight beads fading round: it reads as turning when the layout spins it.
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      const glm::vec2 p = m + glm::vec2(std::cos(a), std::sin(a)) * 40.0f;
      // Runs from 0 at the first bead to 1 at the last. With y down the beads go clockwise from
      // the right, so the strongest ends up next to the faintest.
      const float t = static_cast<float>(i) / 7.0f;
      c.Fill(Disc(p, 13), glm::vec4(0.05f, 0.05f, 0.06f, 0.6f));
      c.Fill(Disc(p, 10), Mix(glm::vec4(kAmber.r, kAmber.g, kAmber.b, 0.25f), kAmber, t));
    }
  } else if (name == "ui_attendance_box" || name == "ui_attendance_box_disable") {
    // A day tile of the calendar: lit when it can be taken, dim otherwise.
    const bool on = name == "ui_attendance_box";
    // The tile is not square, so it has its own canvas and the shared one goes unused.
    Canvas t(128, 96);
    const Sdf tile = RoundBox({4, 4}, {124, 92}, 12);
    t.Fill(Grow(tile, 2), kInk);
    t.FillGradient(tile, on ? Hex(0x4a3a1e) : Hex(0x2c3038), on ? Hex(0x2e2412) : Hex(0x20232a), 4, 92);
    // Centred 2 pixels inside the edge and 4 wide, the frame fills exactly the outermost 4 pixels
    // of the tile.
    t.Stroke(Grow(tile, -2), 4, on ? kAmber : Hex(0x454b55));
    out = Take(name, t);
    // Has to follow the assignment, which replaces the whole piece.
    Borders(out, 28);
    return true;
  } else if (name == "ui_attendance_check") {
    const Sdf stamp = Ring(m, 46, 10);
    c.Fill(Grow(stamp, 3), glm::vec4(0, 0, 0, 0.5f));
    c.Fill(stamp, Hex(0x6fd35a, 0.95f));
    const Sdf tick = Union(Capsule({38, 66}, {56, 84}, 9), Capsule({56, 84}, {92, 42}, 9));
    c.Fill(Grow(tick, 4), kInk);
    c.Fill(tick, Hex(0x6fd35a));
  } else if (name == "result_star" || name == "lock_star") {
    // The centre sits 4 pixels below the middle because a five-pointed star reaches less far down
    // than up: its tip is at y 10 and its feet near 115.
    const Sdf star = Poly(StarPoints({64, 68}, 58, 26));
    Outlined(c, star, kGold, 5);
    c.Fill(Intersect(star, Disc({46, 46}, 30)), glm::vec4(1, 1, 1, 0.3f));
  } else if (name == "result_check") {
    const Sdf tick = Union(Capsule({22, 66}, {50, 94}, 11), Capsule({50, 94}, {106, 32}, 11));
    Outlined(c, tick, kPositive, 5);
  } else if (name == "icon_heart") {
    // Two discs make the lobes, and the triangle starts below their centres, so the three overlap
    // into one outline.
    const Sdf heart = Union(Union(Disc({44, 48}, 26), Disc({84, 48}, 26)), Poly({{20, 58}, {108, 58}, {64, 112}}));
    Outlined(c, heart, kDanger);
  } else if (name == "ui_stage") {
    // A stage badge on the map: a shield with a skull-like zombie head.
    const Sdf shield = Poly({{16, 16}, {112, 16}, {108, 74}, {64, 118}, {20, 74}});
    Outlined(c, shield, Hex(0x8c4a3a));
    c.Fill(Disc({64, 54}, 26), Hex(0x9fbf86));
    // The jaw starts at y 64, inside the head disc that ends at 80, and in the same colour, so
    // both read as one skull.
    c.Fill(RoundBox({48, 64}, {80, 84}, 6), Hex(0x9fbf86));
    c.Fill(Disc({54, 52}, 7), kInk);
    c.Fill(Disc({74, 52}, 7), kInk);
    for (float x : {54.0f, 64.0f, 74.0f}) c.Fill(RoundBox({x - 3, 72}, {x + 3, 82}, 1), kInk);
  } else if (name == "fx_light_rays") {
    // Soft rays behind a revealed reward; the lobby turns them.
    Canvas r(256, 256);
    // A constant -10 is inside everywhere, so each pixel gets full coverage and the colour
    // function alone shapes the picture.
    r.FillBy([](glm::vec2) { return -10.0f; }, [](glm::vec2 p) {
      const glm::vec2 d = p - glm::vec2(128);
      const float len = glm::length(d) / 128.0f;
      const float a = std::atan2(d.y, d.x);
      // Twelve rays. The factor must be a whole number, or a seam would show where atan2 jumps
      // from pi to -pi.
      const float ray = 0.5f + 0.5f * std::cos(a * 12.0f);
      // Reaches 0 at 128 pixels from the centre, leaving the corners empty, so no square edge
      // shows when the picture is turned. Halfway out, the squared fade leaves a ray's crest at
      // 0.6 * 0.25 = 0.15 alpha.
      const float fade = std::clamp(1.0f - len, 0.0f, 1.0f);
      return glm::vec4(1.0f, 0.85f, 0.45f, (0.15f + 0.45f * ray * ray) * fade * fade);
    });
    out = Take(name, r);
    return true;
  } else if (name == "ui_reward_box") {
    PaintCrate(c, {18, 26}, {110, 112}, Hex(0x7a4a2a), kAmber);
  } else if (name == "ui_reward_weapon") {
    PaintCrate(c, {18, 26}, {110, 112}, Hex(0x3d5a80), kDanger);
  } else if (name == "lock") {
    // The shackle is a full ring; the body painted next hides its lower part, so their order
    // matters.
    Outlined(c, Ring({64, 48}, 24, 10), kSteel);
    Outlined(c, RoundBox({28, 56}, {100, 112}, 10), kAmber);
  } else {
    return false;
  }
  (void)fonts;
  out = Take(name, c);
  return true;
}

}  // namespace gw::render::art
