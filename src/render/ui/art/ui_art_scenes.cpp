// Large pictures: the world map of the five stages, a preview per stage, the infinity
// arena, the logos and the title and loading backdrops.

#include "render/ui/art/ui_art_parts.h"

#include <cmath>
#include <cstdint>

namespace gw::render::art {

using namespace palette;

namespace {

// Paints the large pictures: PaintScene matches a name, opens a canvas of fixed size, runs one
// scene function and passes the image on through Take, while PaintPiece tries the three painter
// families in turn. Scenes are painted back to front, from sky and ground to buildings and
// figures, with darkening near the end, so moving a call changes what covers what. Noise and Fbm
// supply texture, and everything that looks random comes from Hash, which returns the same value
// from 0 up to 1 for the same input. A scene therefore repaints identically, but moving an object
// whose position feeds Hash also changes its pattern.
float Hash(glm::vec2 p) {
  const float h = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.547f;
  return h - std::floor(h);
}

// Smooth value noise, for ground texture and coastlines.
float Noise(glm::vec2 p) {
  // i is the corner of the unit cell and f the position within it; the four corners get fixed
  // values from Hash.
  const glm::vec2 i = glm::floor(p), f = p - i;
  // Eases the weights so that the slope is zero at cell borders; plain linear weights would show
  // the grid as creases.
  const glm::vec2 u = f * f * (3.0f - 2.0f * f);
  const float a = Hash(i), b = Hash(i + glm::vec2(1, 0)), c = Hash(i + glm::vec2(0, 1)), d = Hash(i + glm::vec2(1, 1));
  // Bilinear blending written out. With both weights at 1 the terms cancel down to d, and the
  // result never leaves the range of the four corners.
  return a + (b - a) * u.x + (c - a) * u.y * (1 - u.x) + (d - b) * u.x * u.y;
}

// Adds four layers of noise, each about twice as fine and half as strong. The weights sum to
// 0.9375, so results lie between 0 and 0.9375 and centre a little below 0.5, which matters to
// callers that compare with 0.5.
float Fbm(glm::vec2 p) {
  float v = 0.0f, a = 0.5f;
  for (int k = 0; k < 4; ++k) {
    v += a * Noise(p);
    // A factor slightly off 2 keeps the grids of the layers from lining up.
    p *= 2.03f;
    a *= 0.5f;
  }
  return v;
}

AtlasPiece Take(const std::string& name, Canvas& c) {
  AtlasPiece p;
  p.name = name;
  p.image = c.Take();
  return p;
}

// Negative everywhere, so every pixel counts as well inside; used to paint a whole canvas.
const Sdf kAll = [](glm::vec2) { return -10.0f; };

// A low-poly building seen from the front and a little above: a front face, a darker
// side and a lit roof.
void Building(Canvas& c, glm::vec2 base, float w, float h, const glm::vec4& wall, const glm::vec4& roof, bool windows = true) {
  // Depth of the building. The side and roof are pushed right by d and up by half of it, so the
  // drawing takes w + d in width and h + d / 2 in height, with base at the front's lower left
  // corner.
  const float d = w * 0.35f;
  const Sdf front = RoundBox({base.x, base.y - h}, {base.x + w, base.y}, 1);
  const Sdf side = Poly({{base.x + w, base.y}, {base.x + w, base.y - h}, {base.x + w + d, base.y - h - d * 0.5f}, {base.x + w + d, base.y - d * 0.5f}});
  const Sdf top = Poly({{base.x, base.y - h}, {base.x + d, base.y - h - d * 0.5f}, {base.x + w + d, base.y - h - d * 0.5f}, {base.x + w, base.y - h}});
  c.Shadow(Union(front, side), {6, 4}, 6, glm::vec4(0, 0, 0, 0.35f));
  // One outline around all three faces, painted before them so that no ink shows along the inner
  // edges.
  c.Fill(Grow(Union(Union(front, side), top), 1.5f), Hex(0x15171b, 0.8f));
  c.Fill(front, wall);
  c.Fill(side, Shade(wall, 0.7f));
  c.Fill(top, roof);
  if (!windows) return;
  // Windows keep clear of the walls, so small fronts get few: 46 wide and 60 high gives three
  // columns and three rows, 24 wide gives one column.
  for (float y = base.y - h + 8; y < base.y - 10; y += 14) {
    for (float x = base.x + 6; x < base.x + w - 8; x += 12) {
      // About four windows in ten are lit, chosen by canvas position.
      c.Fill(RoundBox({x, y}, {x + 6, y + 7}, 1), Hex(Hash({x, y}) > 0.6f ? 0xffd27a : 0x2a3038, 0.9f));
    }
  }
}

void Palm(Canvas& c, glm::vec2 base, float h) {
  c.Fill(Capsule(base, base + glm::vec2(h * 0.15f, -h), 4), Hex(0x7a5a3a));
  const glm::vec2 top = base + glm::vec2(h * 0.15f, -h);
  for (int k = 0; k < 6; ++k) {
    // Fronds fan from -2.8 to -0.3 radians. With y downwards a negative sine points up; the 0.5
    // added to it makes the outermost fronds sag below the crown while the middle ones still rise.
    const float a = -2.8f + static_cast<float>(k) * 0.5f;
    c.Fill(Capsule(top, top + glm::vec2(std::cos(a), std::sin(a) + 0.5f) * h * 0.45f, 4), Hex(0x4a8a3a));
  }
}

void Zombie(Canvas& c, glm::vec2 feet, float h, const glm::vec4& colour) {
  // A shambling figure: arms reaching forward, head low.
  const float u = h / 10.0f;
  Sdf body = Capsule(feet + glm::vec2(-u, 0), feet + glm::vec2(0, -5 * u), u * 0.9f);
  body = Union(body, Capsule(feet + glm::vec2(u, 0), feet + glm::vec2(0, -5 * u), u * 0.9f));
  body = Union(body, Capsule(feet + glm::vec2(0, -5 * u), feet + glm::vec2(u * 0.6f, -8 * u), u * 1.4f));
  body = Union(body, Disc(feet + glm::vec2(u * 1.2f, -9.2f * u), u * 1.2f));
  body = Union(body, Capsule(feet + glm::vec2(u * 0.6f, -7.5f * u), feet + glm::vec2(u * 4.2f, -7.0f * u), u * 0.55f));
  // The limbs are merged and filled once, because a see-through colour, as in Preview, would
  // otherwise turn darker where they overlap.
  c.Fill(body, colour);
}

// Lays black and white speckle over what is already painted, with spots sized by scale in pixels.
// Opacity grows with the distance of the noise from 0.5, so it stays at or below half of strength:
// 0.06 for the map's 0.12.
void Grain(Canvas& c, float strength, float scale) {
  c.FillBy(kAll, [=](glm::vec2 p) {
    const float n = Fbm(p / scale);
    return glm::vec4(n > 0.5f ? 1.0f : 0.0f, n > 0.5f ? 1.0f : 0.0f, n > 0.5f ? 1.0f : 0.0f, std::fabs(n - 0.5f) * strength);
  });
}

// Darkens towards the edges. After rescaling, the middle of a side is at distance 1 and a corner
// at about 1.41; nothing changes within 0.55. With strength 0.55 a corner gets about 0.47 black
// and the middle of a side about 0.25.
void Vignette(Canvas& c, float strength) {
  const glm::vec2 size = c.Size();
  c.FillBy(kAll, [=](glm::vec2 p) {
    const glm::vec2 q = (p / size - 0.5f) * 2.0f;
    const float d = std::clamp(glm::length(q) - 0.55f, 0.0f, 1.0f);
    return glm::vec4(0, 0, 0, d * strength);
  });
}

// The five stages where the map's buttons stand (pixels of the 1280 x 560 map).
const glm::vec2 kStages[5] = {{190, 280}, {180, 480}, {576, 420}, {910, 372}, {1040, 180}};

// Layers the map from ground to frame. Roads come after the woods and before the districts, so
// asphalt covers trees and buildings cover asphalt.
void WorldMap(Canvas& c) {
  const glm::vec2 size = c.Size();
  // Land and sea: the coast runs down the right and along the bottom right.
  const Sdf sea = [=](glm::vec2 p) {
    // The x of the shoreline for this row: on the 1280 wide map about 794 at the top and 1024 at
    // the bottom, shifted by noise by up to 60 pixels.
    const float coast = 0.62f * size.x + (p.y / size.y) * 0.18f * size.x + (Fbm(p / 90.0f) - 0.5f) * 120.0f;
    const float south = size.y * 0.9f + (Fbm(p / 70.0f + 3.0f) - 0.5f) * 80.0f;
    // The smaller value wins, so a point is sea when it lies right of the coast or below the
    // southern shore.
    return std::min(coast - p.x, south - p.y);
  };
  c.FillBy(kAll, [=](glm::vec2 p) {
    const float n = Fbm(p / 60.0f);
    return Mix(Hex(0x5d7a3a), Hex(0x8a8060), n * 0.9f);
  });
  // The sand is painted as a sea grown by 18 and then mostly covered by the real one, which leaves
  // a beach strip. The noise bends the distances, so its width is only roughly 18.
  c.FillBy(Grow(sea, 18), [](glm::vec2) { return Hex(0xd9c28f); });
  c.FillBy(sea, [=](glm::vec2 p) { return Mix(Hex(0x2f7f8f), Hex(0x1d5566), Fbm(p / 40.0f)); });
  c.Stroke(Grow(sea, -10), 3, glm::vec4(1, 1, 1, 0.25f));
  // Woods.
  for (int k = 0; k < 70; ++k) {
    // Different second inputs, 1 and 7, give unrelated x and y values for the same tree. Trees
    // stay within the left 60 percent of the map.
    const glm::vec2 p(Hash({static_cast<float>(k), 1.0f}) * size.x * 0.6f, Hash({static_cast<float>(k), 7.0f}) * size.y);
    bool nearStage = false;
    for (const glm::vec2& s : kStages) nearStage = nearStage || glm::length(p - s) < 90.0f;
    // Keeps a clearing of 90 pixels around each stage, where its buildings go.
    if (nearStage) continue;
    c.Fill(Disc(p + glm::vec2(3, 4), 12), glm::vec4(0, 0, 0, 0.25f));
    c.Fill(Disc(p, 12), Hex(0x4a6b34));
    c.Fill(Disc(p + glm::vec2(-3, -4), 6), Hex(0x6a8b44));
  }
  // The road from stage to stage: asphalt with a dashed line.
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = kStages[i], b = kStages[i + 1];
    // The control point lies 40 above the midpoint, and a quadratic curve goes half way towards
    // it, so each road bows upwards by 20 pixels in the middle.
    const glm::vec2 mid = (a + b) * 0.5f + glm::vec2(0, -40);
    for (int s = 0; s < 24; ++s) {
      // The curve is drawn as 24 short straight pieces; each even piece carries a dash, which
      // gives twelve dashes per road.
      const float t0 = static_cast<float>(s) / 24.0f, t1 = static_cast<float>(s + 1) / 24.0f;
      auto at = [&](float t) { return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * mid + t * t * b; };
      c.Fill(Capsule(at(t0), at(t1), 11), Hex(0x2a2c30));
      c.Fill(Capsule(at(t0), at(t1), 8), Hex(0x3a3d42));
      if (s % 2 == 0) c.Fill(Capsule(at(t0), at(t1), 1.6f), Hex(0xe8e2c8, 0.8f));
    }
  }
  // Each stage's district.
  const glm::vec2 town = kStages[0];
  // Houses stand 28 apart but are 24 wide plus 8.4 of side wall. Going left to right lets each
  // front cover the end of its neighbour's side.
  for (int k = 0; k < 5; ++k) Building(c, town + glm::vec2(-70.0f + 28.0f * static_cast<float>(k), -30.0f + static_cast<float>(k % 2) * 18.0f), 24, 26.0f + static_cast<float>(k % 3) * 8.0f, Hex(0x8c4a3a), Hex(0xb8894f));
  const glm::vec2 police = kStages[1];
  for (int k = 0; k < 3; ++k) Building(c, police + glm::vec2(-80.0f + 44.0f * static_cast<float>(k), -34.0f), 36, 40.0f + static_cast<float>(k) * 6.0f, Hex(0x5a6b80), Hex(0x3d5a80));
  c.Fill(RoundBox(police + glm::vec2(40, -20), police + glm::vec2(90, -12), 2), Hex(0xe8c23a));
  const glm::vec2 hosp = kStages[2];
  Building(c, hosp + glm::vec2(-60, -34), 90, 56, Hex(0xe9efec), Hex(0xa8d5cf));
  // The two bars share one centre, 18 left of and 69 above the stage point, which lies on the
  // front wall just painted. They follow the building so that they cover its windows.
  c.Fill(RoundBox(hosp + glm::vec2(-24, -80), hosp + glm::vec2(-12, -58), 1), kDanger);
  c.Fill(RoundBox(hosp + glm::vec2(-29, -75), hosp + glm::vec2(-7, -63), 1), kDanger);
  const glm::vec2 beach = kStages[3];
  for (int k = 0; k < 4; ++k) Palm(c, beach + glm::vec2(-70.0f + 40.0f * static_cast<float>(k), -26.0f + static_cast<float>(k % 2) * 14.0f), 46);
  c.Fill(RoundBox(beach + glm::vec2(30, -60), beach + glm::vec2(70, -40), 6), Hex(0xd9443a));
  const glm::vec2 port = kStages[4];
  // Near this stage the coast lies left of x 920, even with the noise at its largest, so the strip
  // stands in the sea and must come after the water.
  c.Fill(RoundBox(port + glm::vec2(-120, -46), port + glm::vec2(110, -14), 4), Hex(0x9a9a94));
  // Eight dashes, 12 long and 28 apart, from 108 left of the stage to 100 right of it, inside the
  // strip.
  for (int k = 0; k < 8; ++k) c.Fill(RoundBox(port + glm::vec2(-108.0f + 28.0f * static_cast<float>(k), -32), port + glm::vec2(-96.0f + 28.0f * static_cast<float>(k), -28), 1), Hex(0xe8742f));
  Building(c, port + glm::vec2(-40, -60), 70, 30, Hex(0xbfc4c8), Hex(0xe8742f));
  // A paper edge and a soft frame, so the map reads as a map.
  Grain(c, 0.12f, 3.0f);
  // Last of all, so that roads and buildings darken towards the edge together with the ground.
  Vignette(c, 0.55f);
}

// A small diorama of a stage: sky, ground, its buildings, the road and a few zombies.
void Preview(Canvas& c, int stage) {
  // stage indexes the colour tables directly and must be 0 to 4; PaintScene checks it beforehand.
  const glm::vec2 size = c.Size();
  const float horizon = size.y * 0.42f;
  static const unsigned kSky[5][2] = {{0x8fb3cc, 0xf0d7a8}, {0x6f86a3, 0xc9d3df}, {0x9fc9c6, 0xe9efec}, {0x7fc3d9, 0xf2e4b8}, {0x98a9b8, 0xf0c89a}};
  static const unsigned kGround[5] = {0x6d6452, 0x4f5660, 0x7b8a86, 0xd9c28f, 0x8e8e88};
  c.FillGradient(kAll, Hex(kSky[stage][0]), Hex(kSky[stage][1]), 0, horizon);
  // The area function is negative below the horizon, so the ground covers the lower part of the
  // sky that was painted over the whole canvas.
  c.FillBy([=](glm::vec2 p) { return horizon - p.y; }, [=](glm::vec2 p) { return Mix(Hex(kGround[stage]), Shade(Hex(kGround[stage]), 0.75f), Fbm(p / 30.0f)); });
  const float cx = size.x * 0.5f;
  // The road towards the viewer.
  c.Fill(Poly({{cx - 30, horizon}, {cx + 30, horizon}, {cx + 150, size.y}, {cx - 150, size.y}}), Hex(0x3a3d42));
  for (int k = 0; k < 5; ++k) {
    const float t = static_cast<float>(k) / 5.0f;
    // Squaring t gives the perspective: on the 300 high preview the dash at the horizon is under 2
    // pixels long and the nearest about 30. Adding 0.1, half a step of t, leaves room for the
    // gaps.
    const float y0 = horizon + (size.y - horizon) * t * t, y1 = horizon + (size.y - horizon) * (t + 0.1f) * (t + 0.1f);
    c.Fill(Poly({{cx - 2 - 4 * t, y0}, {cx + 2 + 4 * t, y0}, {cx + 3 + 6 * t, y1}, {cx - 3 - 6 * t, y1}}), Hex(0xe8e2c8, 0.85f));
  }
  switch (stage) {
    case 0:  // the town: brick houses
      // Bases lie 20 to 30 pixels below the horizon in these scenes, so the buildings stand on the
      // ground rather than on its far edge.
      for (int k = 0; k < 3; ++k) Building(c, {20.0f + 52.0f * static_cast<float>(k), horizon + 20}, 46, 60.0f + 10.0f * static_cast<float>(k), Hex(0x8c4a3a), Hex(0xb8894f));
      for (int k = 0; k < 2; ++k) Building(c, {size.x - 160.0f + 70.0f * static_cast<float>(k), horizon + 24}, 58, 70, Hex(0x9a5a44), Hex(0xb8894f));
      break;
    case 1:  // the police district: blue-grey blocks, barriers
      Building(c, {16, horizon + 26}, 110, 96, Hex(0x5a6b80), Hex(0x3d5a80));
      Building(c, {size.x - 140, horizon + 26}, 96, 84, Hex(0x4a5a70), Hex(0x3d5a80));
      // Even barriers are yellow and odd ones nearly black.
      for (int k = 0; k < 4; ++k) c.Fill(RoundBox({cx - 110.0f + 55.0f * static_cast<float>(k), horizon + 60}, {cx - 70.0f + 55.0f * static_cast<float>(k), horizon + 70}, 2), Hex(k % 2 ? 0x222222 : 0xe8c23a));
      break;
    case 2:  // the hospital: pale block with a red cross
      Building(c, {cx - 200, horizon + 30}, 150, 110, Hex(0xe9efec), Hex(0xa8d5cf));
      // Both bars centre on the same point of the pale wall, which begins 80 above the horizon.
      // Moving the building means moving them too.
      c.Fill(RoundBox({cx - 137, horizon - 68}, {cx - 121, horizon - 30}, 2), kDanger);
      c.Fill(RoundBox({cx - 148, horizon - 57}, {cx - 110, horizon - 41}, 2), kDanger);
      Building(c, {size.x - 120, horizon + 26}, 80, 60, Hex(0xd7e3e0), Hex(0xa8d5cf));
      break;
    case 3:  // the beach: sea, sand, palms
      // The larger of two limits keeps only the band between the horizon and a wavy shore, 20 to
      // 60 pixels below it. It starts one pixel higher so that no line of sand shows at the
      // horizon.
      c.FillBy([=](glm::vec2 p) { return std::max(horizon - 1 - p.y, p.y - (horizon + 40 + 20 * std::sin(p.x / 40.0f))); }, [=](glm::vec2 p) { return Mix(Hex(0x2f7f8f), Hex(0x4fa3b0), Fbm(p / 20.0f)); });
      for (int k = 0; k < 3; ++k) Palm(c, {30.0f + 60.0f * static_cast<float>(k), horizon + 90.0f + 10.0f * static_cast<float>(k % 2)}, 80);
      Palm(c, {size.x - 70, horizon + 100}, 90);
      break;
    // Also the case for stage 4.
    default:  // the airport: tower, runway markings
      Building(c, {30, horizon + 20}, 40, 120, Hex(0xbfc4c8), Hex(0x9a9a94));
      Building(c, {size.x - 180, horizon + 24}, 150, 50, Hex(0xa9aeb2), Hex(0xe8742f));
      for (int k = 0; k < 6; ++k) c.Fill(RoundBox({40.0f + 60.0f * static_cast<float>(k), size.y - 30}, {80.0f + 60.0f * static_cast<float>(k), size.y - 22}, 2), Hex(0xe8742f));
      break;
  }
  for (int k = 0; k < 4; ++k) {
    // One value sets both depth and size: at 0 a figure stands 50 below the horizon and is 40
    // high, near 1 it stands 90 below and is 70 high. Including the stage varies the group between
    // previews.
    const float t = Hash({static_cast<float>(k), static_cast<float>(stage)});
    Zombie(c, {cx - 80.0f + 50.0f * static_cast<float>(k), horizon + 50.0f + 40.0f * t}, 40.0f + 30.0f * t, Hex(0x3c4a34, 0.92f));
  }
  Vignette(c, 0.5f);
}

void Logo(Canvas& c, const Fonts& f) {
  const glm::vec2 size = c.Size();
  // A torn banner behind the name: dried red, with a scratch through it.
  const Sdf banner = Poly({{30, 70}, {size.x - 24, 56}, {size.x - 40, 176}, {44, 186}});
  c.Shadow(banner, {0, 8}, 12, glm::vec4(0, 0, 0, 0.6f));
  c.Fill(Grow(banner, 5), kInk);
  c.FillBy(banner, [](glm::vec2 p) { return Mix(Hex(0x7a1c18), Hex(0x4a100e), Fbm(p / 18.0f)); });
  c.Text(f.boldHuge, "GRAVEWICK", {size.x * 0.5f, 118}, kText, 6.0f, kInk);
  c.Text(f.bold, "ZOMBIE SURVIVAL", {size.x * 0.5f, 210}, kAmber, 3.0f, kInk);
  // Painted after the text, since the scratch has to run across the letters and not just the
  // banner.
  c.Fill(Capsule({size.x * 0.2f, 150}, {size.x * 0.8f, 96}, 2), Hex(0x14161a, 0.7f));
}

void CompanyLogo(Canvas& c, const Fonts& f, bool second) {
  // Both versions are placed around the canvas centre, and neither paints a background.
  const glm::vec2 m = c.Size() * 0.5f;
  if (!second) {
    // The studio: a lantern whose flame is the amber of the interface.
    const Sdf body = RoundBox({m.x - 30, m.y - 80}, {m.x + 30, m.y + 10}, 12);
    c.Fill(Grow(body, 5), kInk);
    c.FillGradient(body, Hex(0x3a3f47), Hex(0x1e2126), m.y - 80, m.y + 10);
    // A disc with a triangle on top gives the teardrop. The triangle starts slightly above the
    // disc's centre, so the two overlap and fill as one shape.
    const Sdf flame = Union(Disc({m.x, m.y - 24}, 14), Poly({{m.x - 13, m.y - 26}, {m.x + 13, m.y - 26}, {m.x, m.y - 66}}));
    c.Fill(flame, kAmber);
    c.Fill(Disc({m.x, m.y - 22}, 6), Hex(0xfff1d6));
    c.Fill(Grow(Ring({m.x, m.y - 94}, 12, 5), 2), kInk);
    c.Text(f.boldLarge, "EMBERLIGHT", {m.x, m.y + 52}, Hex(0x2a2d33), 0.0f);
    c.Text(f.bold, "GAMES", {m.x, m.y + 96}, kAmber, 2.0f, kInk);
  } else {
    c.Text(f.bold, "a game by Emberlight", {m.x, m.y - 40}, kText, 3.0f, kInk);
    c.Text(f.boldLarge, "GRAVEWICK", {m.x, m.y + 20}, kAmber, 4.0f, kInk);
  }
}

void LoadingBackdrop(Canvas& c) {
  const glm::vec2 size = c.Size();
  c.FillGradient(kAll, Hex(0x1b2440), Hex(0x0e1016), 0, size.y);
  c.Fill(Disc({size.x * 0.78f, size.y * 0.2f}, 34), Hex(0xdfe6ff, 0.9f));
  // The halo follows the disc it surrounds and tints it too; its low opacity leaves the disc
  // bright.
  c.Fill(Disc({size.x * 0.78f, size.y * 0.2f}, 60), Hex(0x9fb4ff, 0.12f));
  // The skyline, then the street with a lamp and the dead walking.
  for (int k = 0; k < 16; ++k) {
    // Sixteen blocks spaced by a fifteenth of the width and starting at -20, so the row runs past
    // both edges. Each is a sixteenth wide, which leaves 4 pixel gaps at 960.
    const float x = static_cast<float>(k) * size.x / 15.0f - 20.0f;
    const float h = 60.0f + Hash({static_cast<float>(k), 3.0f}) * 110.0f;
    c.Fill(RoundBox({x, size.y * 0.62f - h}, {x + size.x / 16.0f, size.y * 0.62f}, 1), Hex(0x141a2c));
    for (float wy = size.y * 0.62f - h + 10; wy < size.y * 0.62f - 8; wy += 16) {
      // One column of windows per block, with about a quarter of them lit.
      if (Hash({x, wy}) > 0.75f) c.Fill(RoundBox({x + 8, wy}, {x + 14, wy + 6}, 1), Hex(0xffb347, 0.8f));
    }
  }
  // Starts exactly where the blocks end, so the two heights have to change together.
  c.Fill(RoundBox({0, size.y * 0.62f}, {size.x, size.y}, 0), Hex(0x101217));
  c.Fill(Capsule({size.x * 0.2f, size.y * 0.62f}, {size.x * 0.2f, size.y * 0.28f}, 3), Hex(0x2a2e35));
  c.Fill(Disc({size.x * 0.2f + 10, size.y * 0.28f}, 44), Hex(0xffb347, 0.14f));
  c.Fill(Disc({size.x * 0.2f + 10, size.y * 0.28f}, 7), Hex(0xffd27a));
  for (int k = 0; k < 6; ++k) {
    // Even spacing of 15 percent of the width plus up to 40 pixels of scatter, so the walkers do
    // not look lined up.
    const float x = size.x * (0.1f + 0.15f * static_cast<float>(k)) + Hash({static_cast<float>(k), 5.0f}) * 40.0f;
    Zombie(c, {x, size.y * 0.66f + static_cast<float>(k % 2) * 8.0f}, 70.0f + 20.0f * Hash({static_cast<float>(k), 9.0f}), Hex(0x07080b));
  }
  // The lower part stays dark for the tip's text.
  c.FillGradient([=](glm::vec2 p) { return size.y * 0.7f - p.y; }, glm::vec4(0, 0, 0, 0.0f), glm::vec4(0, 0, 0, 0.75f), size.y * 0.7f, size.y);
}

// The title: a street at dusk, the dead shambling in from the left towards a survivor
// who stands in the lamp light on the right with a rifle raised. The centre stays dark
// and quiet for the logo, the bottom for the prompt.
void Survivor(Canvas& c, glm::vec2 feet, float h, const glm::vec4& colour, const glm::vec4& rim) {
  // Proportions are tenths of the height, as in Zombie, but this figure faces left: the muzzle
  // lies 5.2 units left of the stock.
  const float u = h / 10.0f;
  const glm::vec2 hip = feet + glm::vec2(0, -4.6f * u), neck = feet + glm::vec2(0.3f * u, -8.2f * u);
  Sdf body = Capsule(feet + glm::vec2(-1.4f * u, 0), hip, u * 0.65f);
  body = Union(body, Capsule(feet + glm::vec2(1.3f * u, 0), hip, u * 0.65f));
  body = Union(body, Capsule(hip, neck, u * 1.15f));
  body = Union(body, Disc(neck + glm::vec2(-0.2f * u, -1.1f * u), u * 0.85f));
  // Both arms forward to the rifle, which points at the crowd.
  const glm::vec2 stock = neck + glm::vec2(-0.6f * u, 0.6f * u), muzzle = stock + glm::vec2(-5.2f * u, 0.2f * u);
  body = Union(body, Capsule(neck + glm::vec2(0.4f * u, 0.3f * u), stock + glm::vec2(-1.4f * u, 0.2f * u), u * 0.45f));
  body = Union(body, Capsule(neck + glm::vec2(-0.2f * u, 0.6f * u), stock + glm::vec2(-3.2f * u, 0.3f * u), u * 0.42f));
  body = Union(body, Capsule(stock, muzzle, u * 0.28f));
  body = Union(body, RoundBox(stock + glm::vec2(-2.6f * u, 0), stock + glm::vec2(-1.9f * u, 1.2f * u), 1));
  // The same silhouette moved right and painted first; the dark body then covers all but a thin
  // bright edge. On the title that shift is about 8 pixels, on the side where the lamp stands.
  c.Fill(Moved(body, {u * 0.35f, 0}), rim);
  c.Fill(body, colour);
}

void TitleBackdrop(Canvas& c) {
  const glm::vec2 size = c.Size();
  const float horizon = size.y * 0.66f;
  // A bruised dusk sky, warm at the horizon, with a pale low moon behind haze.
  c.FillGradient(kAll, Hex(0x141828), Hex(0x6a3b2e), 0, horizon);
  c.FillBy(kAll, [=](glm::vec2 p) {
    // Stretching the noise more across than down, 220 against 60, turns it into long flat streaks
    // of cloud.
    const float n = Fbm(glm::vec2(p.x / 220.0f, p.y / 60.0f));
    // Only noise above 0.45 shows, and it fades out towards the horizon to leave the warm band
    // clear.
    return glm::vec4(0.05f, 0.04f, 0.07f, std::clamp(n - 0.45f, 0.0f, 1.0f) * 1.2f * (1.0f - p.y / horizon));
  });
  c.Fill(Disc({size.x * 0.3f, horizon - size.y * 0.2f}, 90), Hex(0xe8a33d, 0.08f));
  c.Fill(Disc({size.x * 0.3f, horizon - size.y * 0.2f}, 28), Hex(0xf2d9b0, 0.85f));
  // Two rows of roofs: the far one hazy, the near one black with a few lit windows.
  for (int row = 0; row < 2; ++row) {
    const float base = horizon + static_cast<float>(row) * 6.0f;
    const int n = row == 0 ? 22 : 14;
    // Dividing by n - 2 makes the roofs wide enough to run past both edges: at 960 the near row
    // has 80 pixel steps and starts at -40.
    const float w = size.x / static_cast<float>(n - 2);
    for (int k = 0; k < n; ++k) {
      const float x = static_cast<float>(k) * w - w * 0.5f;
      // Adding the row to the input gives each row its own heights: 50 to 140 pixels for the far
      // one, 90 to 230 for the near one.
      const float h = (row == 0 ? 50.0f : 90.0f) + Hash({static_cast<float>(k), 7.0f + row}) * (row == 0 ? 90.0f : 140.0f);
      c.Fill(RoundBox({x, base - h}, {x + w * 0.96f, base}, 1), row == 0 ? Hex(0x2a2230) : Hex(0x0f1016));
      if (row == 1) {
        for (float wy = base - h + 12; wy < base - 12; wy += 18) {
          for (float wx = x + 8; wx < x + w - 14; wx += 16) {
            // Only about one window in seven is lit.
            if (Hash({wx, wy}) > 0.86f) c.Fill(RoundBox({wx, wy}, {wx + 6, wy + 8}, 1), Hex(0xffb347, 0.75f));
          }
        }
      }
    }
  }
  // The street, fading up into haze, and a wrecked car.
  c.FillGradient(RoundBox({0, horizon}, {size.x, size.y}, 0), Hex(0x1a1816), Hex(0x08090b), horizon, size.y);
  // A band of haze across the horizon, from 30 above to 20 below, that softens the join between
  // roofs and street.
  c.FillGradient(RoundBox({0, horizon - 30}, {size.x, horizon + 20}, 0), Hex(0x6a3b2e, 0.0f), Hex(0x6a3b2e, 0.25f), horizon - 30,
                 horizon + 20);
  c.Fill(Poly({{size.x * 0.36f, horizon + 26}, {size.x * 0.39f, horizon + 6}, {size.x * 0.48f, horizon + 4}, {size.x * 0.52f, horizon + 24}}),
         Hex(0x0b0c10));
  // The street lamp and its amber pool of light.
  const glm::vec2 lamp{size.x * 0.86f, size.y * 0.3f};
  // The wide faint disc and the smaller stronger one add up to a glow that brightens towards the
  // lamp.
  c.Fill(Disc(lamp, size.y * 0.32f), Hex(0xe8a33d, 0.06f));
  c.Fill(Disc(lamp, size.y * 0.16f), Hex(0xffb347, 0.1f));
  c.FillBy(kAll, [=](glm::vec2 p) {
    // Dividing by the two radii turns the flat ellipse on the ground into a unit circle, so the
    // light fades evenly from 0.35 opacity at the centre to nothing at the rim.
    const glm::vec2 q = (p - glm::vec2(lamp.x, size.y * 0.93f)) / glm::vec2(size.x * 0.22f, size.y * 0.07f);
    return Hex(0xe8a33d, std::clamp(1.0f - glm::length(q), 0.0f, 1.0f) * 0.35f);
  });
  // The post stands 26 right of the lamp, and a short arm joins the two.
  c.Fill(Capsule({lamp.x + 26, size.y * 0.95f}, {lamp.x + 26, lamp.y + 6}, 4), Hex(0x121318));
  c.Fill(Capsule({lamp.x + 26, lamp.y + 6}, lamp + glm::vec2(0, 2), 3), Hex(0x121318));
  c.Fill(Disc(lamp + glm::vec2(0, 8), 8), Hex(0xffd27a));
  // The dead: small and far near the horizon, larger as they come.
  for (int k = 0; k < 9; ++k) {
    const float t = static_cast<float>(k) / 8.0f;
    // The crowd spreads from 4 to 59 percent of the width, give or take 30 pixels, which keeps it
    // left of the survivor at 76 percent.
    const float x = size.x * (0.04f + 0.55f * t) + (Hash({static_cast<float>(k), 11.0f}) - 0.5f) * 60.0f;
    const float y = horizon + 14.0f + (1.0f - std::fabs(t - 0.45f)) * size.y * 0.2f * Hash({static_cast<float>(k), 13.0f});
    // Height follows from how far the feet are below the horizon: 14 pixels gives about 39, 100
    // gives 134. Changing y alone therefore keeps the perspective right.
    const float h = 24.0f + (y - horizon) * 1.1f;
    // A dull red edge from the dusk sky keeps them apart from the dark street.
    Zombie(c, {x + 2.0f, y - 2.0f}, h, Hex(0x9a4a32, 0.7f));
    // Covers the red copy painted just before it except for a 2 pixel edge at the top and right.
    Zombie(c, {x, y}, h, Hex(0x07080b));
  }
  // The survivor in the foreground, rim-lit by the lamp behind.
  Survivor(c, {size.x * 0.76f, size.y * 0.98f}, size.y * 0.44f, Hex(0x050608), Hex(0xe8a33d, 0.8f));
  // Grain and edge darkening follow the figures so that they affect the whole scene; the bottom
  // fade comes last, over both.
  Grain(c, 0.08f, 3.0f);
  Vignette(c, 0.7f);
  // Darker at the bottom so the prompt reads.
  c.FillGradient([=](glm::vec2 p) { return size.y * 0.78f - p.y; }, glm::vec4(0, 0, 0, 0.0f), glm::vec4(0, 0, 0, 0.5f), size.y * 0.78f,
                 size.y);
}

void InfinityArena(Canvas& c, const Fonts& f) {
  const glm::vec2 size = c.Size();
  c.FillGradient(kAll, Hex(0x2a1414), Hex(0x0e0f13), 0, size.y);
  c.Fill(Disc({size.x * 0.5f, size.y * 0.62f}, size.y * 0.55f), Hex(0xd9443a, 0.12f));
  for (int k = 0; k < 14; ++k) {
    // As in Preview, one value moves a figure down and makes it larger, here 60 to 100 pixels
    // high.
    const float t = Hash({static_cast<float>(k), 2.0f});
    const float x = size.x * (0.04f + 0.07f * static_cast<float>(k));
    Zombie(c, {x, size.y * 0.8f + t * 30.0f}, 60.0f + 40.0f * t, Hex(0x07080b));
  }
  c.Text(f.boldHuge, "\xe2\x88\x9e", {size.x * 0.5f, size.y * 0.38f}, kAmber, 5.0f, kInk);
}

}  // namespace

// Returns false without touching out when no scene matches. Of the scenes, only the map sets its
// borders; the others keep the defaults.
bool PaintScene(const std::string& name, const Fonts& fonts, AtlasPiece& out) {
  if (name == "worldmap_bg") {
    // The stage points are pixels of a 1280 x 560 map, so this size cannot change without moving
    // them.
    Canvas c(1280, 560);
    WorldMap(c);
    out = Take(name, c);
    out.left = out.right = out.top = out.bottom = 0;
    return true;
  }
  // Six characters, one digit and eight more make 15, so exactly one character stands between
  // prefix and suffix.
  if (name.size() == 15 && name.starts_with("stage0") && name.ends_with("_preview")) {
    const int stage = name[6] - '1';
    // "stage01_preview" becomes 0 and "stage05_preview" 4. Anything else is turned away here,
    // because Preview would read past its tables.
    if (stage < 0 || stage > 4) return false;
    Canvas c(440, 300);
    Preview(c, stage);
    out = Take(name, c);
    return true;
  }
  if (name == "infinity_preview") {
    Canvas c(600, 300);
    InfinityArena(c, fonts);
    out = Take(name, c);
    return true;
  }
  if (name == "title_logo") {
    Canvas c(720, 240);
    Logo(c, fonts);
    out = Take(name, c);
    return true;
  }
  if (name == "logo_company" || name == "logo_company_2") {
    Canvas c(512, 256);
    CompanyLogo(c, fonts, name == "logo_company_2");
    out = Take(name, c);
    return true;
  }
  if (name == "title_bg") {
    // TitleBackdrop takes most positions as shares of the canvas, but window sizes, grain and the
    // moon are in pixels and would look different at another size.
    Canvas c(960, 540);
    TitleBackdrop(c);
    out = Take(name, c);
    return true;
  }
  if (name == "loading_bg") {
    Canvas c(960, 540);
    LoadingBackdrop(c);
    out = Take(name, c);
    return true;
  }
  return false;
}

// Stops at the first painter that accepts the name, so widgets win over pictures and pictures over
// scenes if a name would fit several. Returns false when none of them knows it.
bool PaintPiece(const std::string& name, const Fonts& fonts, AtlasPiece& out) {
  return PaintWidget(name, fonts, out) || PaintPicture(name, fonts, out) || PaintScene(name, fonts, out);
}

}  // namespace gw::render::art
