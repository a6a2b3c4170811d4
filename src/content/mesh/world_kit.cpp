/*
 * Turns plain boxes into dressed buildings, streets, ground, walls, fences, exits and cars by
 * appending coloured primitives to the caller's mesh. The builders share no state: each wraps the
 * mesh in its own MeshBuilder and derives its layout from the box corners, so they can run in any
 * order. Where the stage matters, colours come from LookOf or from a choice made on the spot, and
 * variation comes from hashing the seed or a position, so equal input gives equal geometry. Thin
 * layers that would share a plane are set a few thousandths or hundredths apart to stop them
 * flickering.
 */
#include "content/mesh/world_kit.h"

#include "content/mesh/kit_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gw::content {
using namespace kit;

// The town shares its case with the default, so a value outside the enum still gets a usable
// palette.
StageLook kit::LookOf(Stage s) {
  switch (s) {
    case Stage::e_POLICE:
      return {Hex(0x3a3f48), Hex(0x3d5a80), Hex(0xf2c230), Hex(0x27333f), Hex(0x6c6e70), Hex(0x76787a), Hex(0x5c636e)};
    case Stage::e_HOSPITAL:
      return {Hex(0xc9d6d3), Hex(0x5fa8a0), Hex(0xd9443a), Hex(0x35505a), Hex(0x6f8f5a), Hex(0x789a62), Hex(0xe9efec)};
    case Stage::e_BEACH:
      return {Hex(0xe07a4a), Hex(0xffffff), Hex(0x2f9fb0), Hex(0x2c4a58), Hex(0xd9c28f), Hex(0xcfb783), Hex(0xd8b890)};
    case Stage::e_AIRPORT:
      return {Hex(0x5a5f66), Hex(0xe8742f), Hex(0xe8742f), Hex(0x3a5a72), Hex(0x8e8e88), Hex(0x9a9a94), Hex(0x9aa0a6)};
    case Stage::e_TOWN:
    default:
      return {Hex(0x9c4a36), Hex(0xe2d6bc), Hex(0xb8894f), Hex(0x2c3a48), Hex(0x5d7a3a), Hex(0x66843f), Hex(0x8c4a3a)};
  }
}


// Takes 0xRRGGBB and ignores the top byte. For example, 0xff8000 gives red 1.0, green 128 / 255 =
// 0.502 and blue 0.
glm::vec4 Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
          static_cast<float>(rgb & 0xffu) / 255.0f, alpha};
}

// Each block of five days maps to one stage, so Day07 gives (7 - 1) / 5 = 1, the police stage. The
// cast relies on the order of the Stage enumerators. The length is tested before the two digits
// are read, and Day00, Day26 and unrelated names fall through to the town.
Stage StageOfScene(std::string_view scene) {
  if (scene.starts_with("Ending")) return Stage::e_AIRPORT;
  if (scene.size() == 5 && scene.starts_with("Day")) {
    const int day = (scene[3] - '0') * 10 + (scene[4] - '0');
    if (day >= 1 && day <= 25) return static_cast<Stage>((day - 1) / 5);
  }
  return Stage::e_TOWN;
}

void BuildBuildingKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& wall,
                      const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  // The weight of 0.45 keeps 55 percent of the scene's colour, so neighbouring buildings stay
  // distinct within one palette.
  const glm::vec3 size = hi - lo;
  // The scene's own wall colour, pulled toward the stage's palette.
  const glm::vec4 body = glm::mix(wall, look.wall, 0.45f);
  Box(mb, lo, hi, body);
  // A darker base course and a light cornice band make the storeys read.
  Box(mb, lo - glm::vec3(0.06f, 0, 0.06f), glm::vec3(hi.x + 0.06f, lo.y + 0.45f, hi.z + 0.06f), Shade(body, 0.62f));
  Box(mb, glm::vec3(lo.x - 0.12f, hi.y - 0.3f, lo.z - 0.12f), glm::vec3(hi.x + 0.12f, hi.y, hi.z + 0.12f), look.trim);
  // At least one floor is kept, which also guards the division below. A building 7 high gives
  // round(2.33) = 2 floors of (7 - 0.4) / 2 = 3.3 each, with windows from 1.33 to 2.83 and from
  // 4.63 to 6.13 above its base, clear of the cornice that starts at 6.7.
  const int floors = std::max(1, static_cast<int>(std::round(size.y / 3.0f)));
  const float storey = (size.y - 0.4f) / static_cast<float>(floors);
  for (int face = 0; face < 4; ++face) {
    const WallFace f = FaceOf(face, lo, hi);
    const float len = face < 2 ? size.z : size.x;
    // Half a unit is left free at either end before the columns are counted. A wall 10 long gives
    // 9 / 2.6, cut down to 3 columns, centred at 1.67, 5 and 8.33. Walls shorter than 3.6 still
    // get one column.
    const int cols = std::max(1, static_cast<int>((len - 1.0f) / 2.6f));
    const float step = len / static_cast<float>(cols);
    for (int fl = 0; fl < floors; ++fl) {
      const float v0 = lo.y + 0.6f + storey * static_cast<float>(fl) + storey * 0.22f;
      const float v1 = v0 + std::min(1.5f, storey * 0.5f);
      for (int c = 0; c < cols; ++c) {
        const float mid = step * (static_cast<float>(c) + 0.5f);
        // The street door sits in the middle of the front, on the ground floor.
        const bool door = face == 0 && fl == 0 && c == cols / 2;
        if (door) continue;
        // The face, floor and column are packed into one number so that each window draws its own
        // hash, without overlap while there are fewer than 64 columns and 64 floors. The same seed
        // lights the same windows each time the mesh is built.
        const std::uint32_t h = Mix(kit.seed, static_cast<std::uint32_t>(face * 4096 + fl * 64 + c));
        const bool lit = kit.night && Unit(h) < 0.45f;
        const glm::vec4 glass = lit ? Hex(0xffc96a, kGlow) : Shade(look.glass, 0.85f + 0.3f * Unit(h >> 16));
        if (kit.stage == Stage::e_AIRPORT) continue;  // the airport's storeys are glass bands instead
        FaceRect(mb, f, mid - 0.72f, mid + 0.72f, v0 - 0.1f, v1 + 0.1f, 0.02f, look.trim);
        FaceRect(mb, f, mid - 0.58f, mid + 0.58f, v0, v1, 0.04f, glass);
      }
      if (kit.stage == Stage::e_AIRPORT) {
        const std::uint32_t h = Mix(kit.seed, static_cast<std::uint32_t>(face * 97 + fl));
        FaceRect(mb, f, 0.4f, len - 0.4f, v0, v1, 0.04f, kit.night && (h & 1) ? Hex(0xcfe6ff, kGlow) : look.glass);
      }
    }
    if (kit.stage == Stage::e_HOSPITAL) FaceRect(mb, f, 0.0f, len, lo.y + 0.45f, lo.y + 0.8f, 0.03f, look.trim);
    if (kit.stage == Stage::e_AIRPORT) FaceRect(mb, f, 0.0f, len, lo.y + 0.45f, lo.y + 0.75f, 0.03f, look.accent);
  }
  // The door, its frame, an awning and a sign on the camera-facing front.
  {
    const WallFace f = FaceOf(0, lo, hi);
    // This repeats the column count and midpoint of the window loop for face 0, where the window
    // at cols / 2 was left out. Both places must change together, or the door will cover a window
    // and leave a gap elsewhere. With an even count, such as 4, the door takes column 2, just past
    // the middle.
    const int cols = std::max(1, static_cast<int>((size.z - 1.0f) / 2.6f));
    const float mid = size.z / static_cast<float>(cols) * (static_cast<float>(cols / 2) + 0.5f);
    const float dh = std::min(2.3f, size.y * 0.55f);
    FaceRect(mb, f, mid - 0.75f, mid + 0.75f, lo.y, lo.y + dh + 0.15f, 0.03f, look.trim);
    FaceRect(mb, f, mid - 0.6f, mid + 0.6f, lo.y, lo.y + dh, 0.05f, kit.night ? Hex(0xffb347, kGlow) : Hex(0x3a2a20));
    // The awning and sign are shifted in plain x and z rather than along the face's own axes, so
    // their sizes suit only face 0, whose length runs along z.
    const glm::vec3 o = f.origin + f.u * mid;
    mb.AddTaperedBox(o + glm::vec3(0.45f, lo.y + dh + 0.35f, 0.0f), {0.45f, 0.08f, 1.1f}, 0.0f, look.accent);
    // The sign's top edge is at dh + 1.27, so this test keeps it below the top of the wall. A
    // building 3 high has dh = 1.65 and gets no sign, as 3 is less than 3.05; one 4 high has dh =
    // 2.2 and gets one.
    if (size.y > dh + 1.4f) {
      const glm::vec4 sign = kit.night ? glm::vec4(glm::vec3(look.accent), kGlow) : look.accent;
      mb.AddBox(o + glm::vec3(0.1f, lo.y + dh + 0.95f, 0.0f), {0.08f, 0.32f, std::min(1.8f, size.z * 0.3f)}, sign);
    }
  }
  // The roof.
  const glm::vec3 c((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
  if (kit.stage == Stage::e_TOWN || (kit.stage == Stage::e_BEACH && (kit.seed & 1) != 0)) {
    // The rise follows the shorter side, so narrow houses don't get steep towers: 6 by 10 gives
    // 1.8, while 8 by 10 would give 2.4 and is held at 2.2.
    const float rise = std::min(2.2f, std::min(size.x, size.z) * 0.3f);
    mb.AddTaperedBox(c + glm::vec3(0, rise * 0.5f, 0), {size.x * 0.5f + 0.35f, rise * 0.5f, size.z * 0.5f + 0.35f}, 0.8f,
                     look.roof);
    // The chimney is centred at 0.7 of the rise and reaches half a rise up and down, so its top
    // stands 0.2 of the rise above the roof's peak and its foot is buried in the slope.
    mb.AddBox(c + glm::vec3(size.x * 0.22f, rise * 0.7f, size.z * 0.2f), {0.3f, rise * 0.5f, 0.3f}, Shade(body, 0.8f));
  } else {
    // Flat roof behind a parapet, with plant on top.
    Box(mb, glm::vec3(lo.x + 0.1f, hi.y, lo.z + 0.1f), glm::vec3(hi.x - 0.1f, hi.y + 0.05f, hi.z - 0.1f), look.roof);
    const float p = 0.5f;
    Box(mb, glm::vec3(lo.x, hi.y, lo.z), glm::vec3(hi.x, hi.y + p, lo.z + 0.25f), look.trim);
    Box(mb, glm::vec3(lo.x, hi.y, hi.z - 0.25f), glm::vec3(hi.x, hi.y + p, hi.z), look.trim);
    Box(mb, glm::vec3(lo.x, hi.y, lo.z), glm::vec3(lo.x + 0.25f, hi.y + p, hi.z), look.trim);
    Box(mb, glm::vec3(hi.x - 0.25f, hi.y, lo.z), glm::vec3(hi.x, hi.y + p, hi.z), look.trim);
    if (kit.stage == Stage::e_HOSPITAL) {
      // A red cross on the roof reads from the high camera and on the minimap.
      const float r = std::min(size.x, size.z) * 0.25f;
      // The two bars overlap in the middle, so they lie at different heights, both above the roof
      // slab, whose top is at 0.05.
      mb.AddGroundQuad(c.x - r, c.z - r * 0.3f, c.x + r, c.z + r * 0.3f, hi.y + 0.07f, look.accent);
      mb.AddGroundQuad(c.x - r * 0.3f, c.z - r, c.x + r * 0.3f, c.z + r, hi.y + 0.08f, look.accent);
    } else {
      mb.AddBox(c + glm::vec3(-size.x * 0.2f, 0.45f, size.z * 0.15f), {0.7f, 0.4f, 0.9f}, Hex(0x8a8e92));
      mb.AddBox(c + glm::vec3(size.x * 0.15f, 0.3f, -size.z * 0.2f), {0.5f, 0.25f, 0.5f}, Hex(0x74787c));
    }
    if (kit.stage == Stage::e_POLICE) {
      // Blue and white chequered band, the district's mark.
      const WallFace f = FaceOf(0, lo, hi);
      // The last square is clipped to the wall: 7.5 long gives seven full squares and one half.
      // The 0.01 stops rounding from adding a sliver at the end.
      for (float u = 0.0f; u < size.z - 0.01f; u += 1.0f) {
        const bool blue = static_cast<int>(u) % 2 == 0;
        FaceRect(mb, f, u, std::min(u + 1.0f, size.z), hi.y - 0.9f, hi.y - 0.5f, 0.03f,
                 blue ? look.trim : Hex(0xe8e8e8));
      }
    }
  }
}

// Markings are laid out in street coordinates, a along the street and b across it, and only the
// two lambdas below know which of them is x. Above the asphalt the layers rise from edge lines
// (0.003) through centre dashes (0.004) and zebra stripes (0.005) to the pavement (0.06), so a new
// marking needs a height of its own.
void BuildStreetKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, bool alongX,
                    const std::vector<GroundRect>& crossings, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const float y = hi.y;
  const glm::vec4 asphalt = kit.stage == Stage::e_AIRPORT ? Hex(0x4a4c50) : Hex(0x3a3d42);
  const glm::vec4 paint = Hex(0xe8e2c8);
  const glm::vec4 kerb = Hex(0x8a8578);
  mb.AddGroundQuad(lo.x, lo.z, hi.x, hi.z, y, asphalt);
  // Along the street: a = running axis, b = across.
  const float a0 = alongX ? lo.x : lo.z, a1 = alongX ? hi.x : hi.z;
  const float b0 = alongX ? lo.z : lo.x, b1 = alongX ? hi.z : hi.x;
  const float bm = (b0 + b1) * 0.5f;
  // Tells whether a position along the street falls within any crossing widened by the margin.
  // Only the running axis is compared, so a crossing blocks the full width of the street.
  const auto blocked = [&](float a, float margin) {
    for (const GroundRect& r : crossings) {
      if (alongX ? (a >= r.x0 - margin && a <= r.x1 + margin) : (a >= r.z0 - margin && a <= r.z1 + margin)) return true;
    }
    return false;
  };
  const auto rect = [&](float ra0, float ra1, float rb0, float rb1, float h, const glm::vec4& c) {
    if (alongX) {
      mb.AddGroundQuad(ra0, rb0, ra1, rb1, h, c);
    } else {
      mb.AddGroundQuad(rb0, ra0, rb1, ra1, h, c);
    }
  };
  const glm::vec4 line = kit.stage == Stage::e_AIRPORT ? Hex(0xe8b42f) : paint;
  // Dashes are 2 long with gaps of 2, so a street from 0 to 20 gets them at 1, 5, 9, 13 and 17.
  // Only the two ends of a dash are tested, which with the margin of 0.5 catches any crossing at
  // least 1 wide.
  for (float a = a0 + 1.0f; a + 2.0f < a1; a += 4.0f) {
    if (blocked(a, 0.5f) || blocked(a + 2.0f, 0.5f)) continue;
    rect(a, a + 2.0f, bm - 0.1f, bm + 0.1f, y + 0.004f, line);
  }
  // Kerbed pavements along both edges, broken at the crossings.
  const float pw = std::min(1.3f, (b1 - b0) * 0.16f);
  // The start of the current open stretch. The walk below closes a stretch at the first blocked
  // step and then moves the start along with each further one. With a street from 0 to 20 and a
  // crossing from 8 to 12, flush(8) draws 0 to 8, the steps up to 12 have nothing to draw, and the
  // last flush draws 12.5 to 20.
  float run = a0;
  const auto flush = [&](float end) {
    // Inside a crossing the stretch has no length, and after one that reaches the street's end it
    // is negative; both are dropped here.
    if (end - run > 0.3f) {
      rect(run, end, b0, b0 + pw, y + 0.06f, kerb);
      rect(run, end, b1 - pw, b1, y + 0.06f, kerb);
      rect(run, end, b0 + pw, b0 + pw + 0.12f, y + 0.003f, Shade(paint, 0.8f));
      rect(run, end, b1 - pw - 0.12f, b1 - pw, y + 0.003f, Shade(paint, 0.8f));
    }
  };
  for (float a = a0; a < a1; a += 0.5f) {
    if (blocked(a, 0.0f)) {
      flush(a);
      run = a + 0.5f;
    }
  }
  // The walk flushes only on meeting a crossing, so the stretch after the last one, or the whole
  // street when there are none, is drawn here.
  flush(a1);
  // Zebra crossings just before each crossing.
  for (const GroundRect& r : crossings) {
    const float c0 = alongX ? r.x0 : r.z0, c1 = alongX ? r.x1 : r.z1;
    // Each zebra is 2 long and stops 0.4 short of the crossing, one on either side. A zebra that
    // would run past the end of the street is left out, as happens on the outer side of a junction
    // at its end.
    for (float edge : {c0 - 2.4f, c1 + 0.4f}) {
      if (edge < a0 || edge + 2.0f > a1) continue;
      for (float b = b0 + pw + 0.3f; b + 0.5f < b1 - pw; b += 0.9f) rect(edge, edge + 2.0f, b, b + 0.5f, y + 0.005f, paint);
    }
  }
}

void BuildGroundKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  // The base stops 0.002 below the top so that the tiles, laid exactly at hi.y, are not in the
  // same plane.
  Box(mb, lo, glm::vec3(hi.x, hi.y - 0.002f, hi.z), Shade(look.ground, 0.7f));
  // Tiles of slightly different tones: texture without a texture.
  const float tile = 4.0f;
  for (float x = lo.x; x < hi.x - 0.01f; x += tile) {
    for (float z = lo.z; z < hi.z - 0.01f; z += tile) {
      // The tone depends on the tile's corner and not on the seed. The added constants keep the
      // values positive, as converting a negative float to unsigned is undefined: x has to stay
      // above about -714 and z above about -692.
      const std::uint32_t h = Mix(static_cast<std::uint32_t>(x * 7.0f + 5000.0f), static_cast<std::uint32_t>(z * 13.0f + 9000.0f));
      const float k = 0.92f + 0.14f * Unit(h);
      const glm::vec4 c = Shade((h & 0x10000u) ? look.ground : look.groundAlt, k);
      mb.AddGroundQuad(x, z, std::min(x + tile, hi.x), std::min(z + tile, hi.z), hi.y, c);
    }
  }
}

void BuildBoundaryWallKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  const glm::vec3 size = hi - lo;
  // The longer side is taken as the wall's run, and a square box runs along x.
  const bool alongX = size.x >= size.z;
  const glm::vec4 body = kit.stage == Stage::e_TOWN ? Hex(0x8c4a3a)
                         : kit.stage == Stage::e_BEACH ? Hex(0xe8dcc0)
                                                       : Shade(look.wall, 0.9f);
  Box(mb, lo, glm::vec3(hi.x, hi.y - 0.2f, hi.z), body);
  Box(mb, glm::vec3(lo.x - 0.08f, hi.y - 0.2f, lo.z - 0.08f), glm::vec3(hi.x + 0.08f, hi.y, hi.z + 0.08f), look.trim);
  const float len = alongX ? size.x : size.z;
  // Posts stand every 4 units from the low end, and the 0.01 keeps the one at the far end despite
  // rounding. A wall 12 long gets four, and one 10 long gets posts at 0, 4 and 8 only.
  for (float a = 0.0f; a <= len + 0.01f; a += 4.0f) {
    const glm::vec3 p = alongX ? glm::vec3(lo.x + a, 0, (lo.z + hi.z) * 0.5f) : glm::vec3((lo.x + hi.x) * 0.5f, 0, lo.z + a);
    // Raising the centre by 0.1 and the half height by 0.1 leaves the foot at lo.y and lifts the
    // top 0.2 above the coping.
    mb.AddBox(glm::vec3(p.x, (lo.y + hi.y) * 0.5f + 0.1f, p.z),
              glm::vec3(alongX ? 0.25f : size.x * 0.5f + 0.12f, size.y * 0.5f + 0.1f, alongX ? size.z * 0.5f + 0.12f : 0.25f),
              Shade(body, 0.8f));
  }
  if (kit.stage == Stage::e_POLICE || kit.stage == Stage::e_AIRPORT) {
    // Hazard stripes along the foot.
    for (float a = 0.0f; a < len; a += 1.0f) {
      const glm::vec4 c = static_cast<int>(a) % 2 == 0 ? look.accent : Hex(0x222222);
      const float e = std::min(a + 1.0f, len);
      if (alongX) {
        Box(mb, glm::vec3(lo.x + a, lo.y, lo.z - 0.03f), glm::vec3(lo.x + e, lo.y + 0.5f, hi.z + 0.03f), c);
      } else {
        Box(mb, glm::vec3(lo.x - 0.03f, lo.y, lo.z + a), glm::vec3(hi.x + 0.03f, lo.y + 0.5f, lo.z + e), c);
      }
    }
  }
}

void BuildFenceKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 size = hi - lo;
  const bool alongX = size.x >= size.z;
  const glm::vec4 wood = kit.stage == Stage::e_TOWN || kit.stage == Stage::e_BEACH ? Hex(0xe6dcc4) : Hex(0x7c8288);
  const float len = alongX ? size.x : size.z;
  const glm::vec3 mid = (lo + hi) * 0.5f;
  // The step is added up in floats, so the tolerance of 0.01 keeps the last picket when the length
  // is a multiple of 0.6: a fence 3 long gets six.
  for (float a = 0.0f; a <= len + 0.01f; a += 0.6f) {
    const glm::vec3 p = alongX ? glm::vec3(lo.x + a, 0, mid.z) : glm::vec3(mid.x, 0, lo.z + a);
    mb.AddTaperedBox(glm::vec3(p.x, lo.y + size.y * 0.5f, p.z), glm::vec3(0.07f, size.y * 0.5f, 0.07f), 0.3f, wood);
  }
  for (float v : {0.35f, 0.75f}) {
    const float y = lo.y + size.y * v;
    if (alongX) {
      Box(mb, glm::vec3(lo.x, y - 0.05f, mid.z - 0.05f), glm::vec3(hi.x, y + 0.05f, mid.z + 0.05f), Shade(wood, 0.85f));
    } else {
      Box(mb, glm::vec3(mid.x - 0.05f, y - 0.05f, lo.z), glm::vec3(mid.x + 0.05f, y + 0.05f, hi.z), Shade(wood, 0.85f));
    }
  }
}

void BuildExitKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext&) {
  MeshBuilder mb(mesh);
  const glm::vec4 amber = Hex(0xe8a33d, kGlow), amberDark = Hex(0x8a5a1a);
  const glm::vec3 c = (lo + hi) * 0.5f;
  // Half the longer side sets the gate's width, so on a pad that is longer in z the posts stand
  // outside its x edges.
  const float r = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
  // A glowing pad with chevrons, ringed in amber.
  mb.AddGroundQuad(lo.x, lo.z, hi.x, hi.z, lo.y + 0.02f, Hex(0x2a3a2a));
  mb.AddGroundQuad(lo.x, lo.z, hi.x, lo.z + 0.3f, lo.y + 0.03f, amber);
  mb.AddGroundQuad(lo.x, hi.z - 0.3f, hi.x, hi.z, lo.y + 0.03f, amber);
  mb.AddGroundQuad(lo.x, lo.z, lo.x + 0.3f, hi.z, lo.y + 0.03f, amber);
  mb.AddGroundQuad(hi.x - 0.3f, lo.z, hi.x, hi.z, lo.y + 0.03f, amber);
  for (float k : {-0.4f, 0.1f}) {
    const float z = c.z + k * r;
    // Both chevrons point toward +z. With r = 2 they span -0.8 to -0.1 and 0.2 to 0.9 from the
    // centre, so they don't touch.
    mb.AddTriangle({c.x - r * 0.5f, lo.y + 0.04f, z}, {c.x, lo.y + 0.04f, z + r * 0.35f}, {c.x + r * 0.5f, lo.y + 0.04f, z},
                   Hex(0x7fe07a, kGlow));
  }
  // The gate: two posts and a lit lintel.
  for (float s : {-1.0f, 1.0f}) {
    // The gate and the beacon use fixed heights from y = 0, while the pad follows lo.y. A box
    // whose floor is not near 0 would part the two.
    mb.AddBox(glm::vec3(c.x + s * r, 1.6f, c.z), glm::vec3(0.22f, 1.6f, 0.22f), amberDark);
    mb.AddBox(glm::vec3(c.x + s * r, 3.3f, c.z), glm::vec3(0.3f, 0.12f, 0.3f), amber);
  }
  mb.AddBox(glm::vec3(c.x, 3.5f, c.z), glm::vec3(r + 0.3f, 0.28f, 0.2f), amber);
  mb.AddBox(glm::vec3(c.x, 4.1f, c.z), glm::vec3(1.4f, 0.35f, 0.08f), Hex(0x7fe07a, kGlow));
  // The beacon: a tall glowing column seen over the rooftops.
  mb.AddPrism(glm::vec3(c.x, 0.0f, c.z), 0.35f, 22.0f, 6, Hex(0xffd27a, kGlow));
  mb.AddSphere(glm::vec3(c.x, 22.5f, c.z), 0.9f, 1, Hex(0xfff0c0, kGlow));
}

void BuildCarKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, std::string_view kind, const glm::vec4& paint,
                 bool alarm, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 size = hi - lo;
  // Width and length are halves but h is the full height. Parts are placed at fractions of h from
  // y = 0, so the wheels stand on the ground only if that is the floor of the box.
  const float w = size.x * 0.5f, l = size.z * 0.5f, h = size.y;
  const float cx = (lo.x + hi.x) * 0.5f, cz = (lo.z + hi.z) * 0.5f;
  const bool van = kind.find("Van") != std::string_view::npos || kind.find("Ambulance") != std::string_view::npos;
  const glm::vec4 glass = Hex(0x2c3e4e), dark = Hex(0x18191c), chrome = Hex(0xb8bcc0);
  // Body, bumpers, cabin.
  mb.AddBox({cx, h * 0.34f, cz}, {w, h * 0.2f, l}, paint);
  mb.AddBox({cx, h * 0.17f, cz + l}, {w * 0.95f, h * 0.07f, 0.08f}, chrome);
  mb.AddBox({cx, h * 0.17f, cz - l}, {w * 0.95f, h * 0.07f, 0.08f}, chrome);
  if (van) {
    mb.AddTaperedBox({cx, h * 0.75f, cz - l * 0.12f}, {w * 0.98f, h * 0.22f, l * 0.86f}, 0.04f, paint);
    mb.AddBox({cx, h * 0.78f, cz + l * 0.74f + 0.01f}, {w * 0.85f, h * 0.12f, 0.02f}, glass);
  } else {
    // The cabin spans -0.6 to 0.4 of the half length, which is where the rear window and the
    // windscreen are put. Moving or resizing it means moving both panes.
    mb.AddTaperedBox({cx, h * 0.7f, cz - l * 0.1f}, {w * 0.88f, h * 0.17f, l * 0.5f}, 0.28f, paint);
    mb.AddBox({cx, h * 0.7f, cz + l * 0.4f}, {w * 0.78f, h * 0.12f, 0.02f}, glass);
    mb.AddBox({cx, h * 0.7f, cz - l * 0.6f}, {w * 0.78f, h * 0.12f, 0.02f}, glass);
  }
  // Side windows.
  for (float s : {-1.0f, 1.0f}) {
    const float x = cx + s * (van ? w * 0.99f : w * 0.8f);
    mb.AddBox({x, h * (van ? 0.78f : 0.7f), cz - l * 0.1f}, {0.02f, h * 0.1f, l * (van ? 0.55f : 0.38f)}, glass);
  }
  const glm::quat side = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const float r = std::min(0.36f, h * 0.2f);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-0.65f, 0.65f}) {
      // The quarter turn about z points the prism's axis toward -x, so both sides start at their
      // +x end. Over the width of 0.24 the left wheel runs from -w + 0.22 to -w - 0.02 and the
      // right one from w + 0.02 to w - 0.22, each standing out by 0.02.
      mb.AddPrism({cx + (sx < 0.0f ? -w + 0.22f : w + 0.02f), r, cz + sz * l}, r, 0.24f, 8, dark, 0, side);
    }
  }
  const bool lights = kit.night || alarm;
  const glm::vec4 head = lights ? Hex(0xfff0c0, kGlow) : Hex(0xe8e4d0);
  const glm::vec4 tail = lights ? Hex(0xff4030, kGlow) : Hex(0xa02020);
  for (float s : {-1.0f, 1.0f}) {
    mb.AddBox({cx + s * w * 0.65f, h * 0.4f, cz + l + 0.01f}, {w * 0.2f, h * 0.05f, 0.02f}, head);
    mb.AddBox({cx + s * w * 0.65f, h * 0.4f, cz - l - 0.01f}, {w * 0.2f, h * 0.05f, 0.02f}, tail);
  }
  // The top of the cabin built above: 0.75 + 0.22 for a van and 0.7 + 0.17 for a car. Roof lights
  // rest on it, so it must follow any change to the cabins.
  const float roof = van ? h * 0.97f : h * 0.87f;
  if (kind.find("Police") != std::string_view::npos) {
    // The extra 0.01 brings the stripe just outside the body's sides, where it would otherwise be
    // hidden.
    mb.AddBox({cx, h * 0.36f, cz}, {w + 0.01f, h * 0.06f, l * 0.7f}, Hex(0xe8e8e8));
    mb.AddBox({cx - w * 0.3f, roof + 0.08f, cz - l * 0.1f}, {w * 0.28f, 0.08f, 0.15f}, Hex(0x3060ff, kGlow));
    mb.AddBox({cx + w * 0.3f, roof + 0.08f, cz - l * 0.1f}, {w * 0.28f, 0.08f, 0.15f}, Hex(0xff3030, kGlow));
  } else if (kind.find("Taxi") != std::string_view::npos) {
    mb.AddBox({cx, roof + 0.1f, cz - l * 0.1f}, {w * 0.3f, 0.1f, 0.15f}, Hex(0xfff4c0, kGlow));
    mb.AddBox({cx, h * 0.36f, cz}, {w + 0.01f, h * 0.04f, l * 0.8f}, Hex(0x202020));
  } else if (kind.find("Ambulance") != std::string_view::npos) {
    mb.AddBox({cx, h * 0.5f, cz}, {w + 0.01f, h * 0.05f, l * 0.95f}, Hex(0xd9443a));
    mb.AddBox({cx, roof + 0.08f, cz + l * 0.5f}, {w * 0.5f, 0.08f, 0.15f}, Hex(0xff3030, kGlow));
    for (float s : {-1.0f, 1.0f}) {
      mb.AddBox({cx + s * (w + 0.02f), h * 0.72f, cz - l * 0.2f}, {0.02f, 0.25f, 0.08f}, Hex(0xd9443a));
      mb.AddBox({cx + s * (w + 0.02f), h * 0.72f, cz - l * 0.2f}, {0.02f, 0.08f, 0.25f}, Hex(0xd9443a));
    }
  }
  if (alarm) {
    // The alarm cars blink amber at the corners: the player learns to stay clear.
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) mb.AddBox({cx + sx * w, h * 0.42f, cz + sz * l}, {0.06f, 0.06f, 0.06f}, Hex(0xffa020, kGlow));
    }
  }
}

}  // namespace gw::content
