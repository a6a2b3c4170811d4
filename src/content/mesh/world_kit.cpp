#include "content/mesh/world_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gw::content {
namespace {

// A small, repeatable hash for per-window and per-tile variation.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffu) / 65535.0f; }

glm::vec4 Shade(const glm::vec4& c, float k) { return glm::vec4(glm::vec3(c) * k, c.a); }

// A quad facing `out`, whatever order the corners come in.
void Quad(MeshBuilder& mb, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& out,
          const glm::vec4& colour) {
  if (glm::dot(glm::cross(b - a, c - a), out) < 0.0f) std::swap(b, d);
  mb.AddTriangle(a, b, c, colour);
  mb.AddTriangle(a, c, d, colour);
}

void Box(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& colour) {
  mb.AddBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, colour);
}

// A rectangle on a wall face: `face` is 0 +x, 1 -x, 2 +z, 3 -z; u runs along
// the face, v up; `off` stands it off the wall.
struct WallFace {
  glm::vec3 origin, u, out;
};
WallFace FaceOf(int face, const glm::vec3& lo, const glm::vec3& hi) {
  switch (face) {
    case 0: return {{hi.x, 0, lo.z}, {0, 0, 1}, {1, 0, 0}};
    case 1: return {{lo.x, 0, lo.z}, {0, 0, 1}, {-1, 0, 0}};
    case 2: return {{lo.x, 0, hi.z}, {1, 0, 0}, {0, 0, 1}};
    default: return {{lo.x, 0, lo.z}, {1, 0, 0}, {0, 0, -1}};
  }
}
void FaceRect(MeshBuilder& mb, const WallFace& f, float u0, float u1, float v0, float v1, float off,
              const glm::vec4& colour) {
  const glm::vec3 o = f.origin + f.out * off;
  const glm::vec3 up(0, 1, 0);
  Quad(mb, o + f.u * u0 + up * v0, o + f.u * u1 + up * v0, o + f.u * u1 + up * v1, o + f.u * u0 + up * v1, f.out,
       colour);
}

struct StageLook {
  glm::vec4 roof, trim, accent, glass, ground, groundAlt, wall;
};
StageLook LookOf(Stage s) {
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

}  // namespace

glm::vec4 Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
          static_cast<float>(rgb & 0xffu) / 255.0f, alpha};
}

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
  const glm::vec3 size = hi - lo;
  // The scene's own wall colour, pulled toward the stage's palette.
  const glm::vec4 body = glm::mix(wall, look.wall, 0.45f);
  Box(mb, lo, hi, body);
  // A darker base course and a light cornice band make the storeys read.
  Box(mb, lo - glm::vec3(0.06f, 0, 0.06f), glm::vec3(hi.x + 0.06f, lo.y + 0.45f, hi.z + 0.06f), Shade(body, 0.62f));
  Box(mb, glm::vec3(lo.x - 0.12f, hi.y - 0.3f, lo.z - 0.12f), glm::vec3(hi.x + 0.12f, hi.y, hi.z + 0.12f), look.trim);
  const int floors = std::max(1, static_cast<int>(std::round(size.y / 3.0f)));
  const float storey = (size.y - 0.4f) / static_cast<float>(floors);
  for (int face = 0; face < 4; ++face) {
    const WallFace f = FaceOf(face, lo, hi);
    const float len = face < 2 ? size.z : size.x;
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
    const int cols = std::max(1, static_cast<int>((size.z - 1.0f) / 2.6f));
    const float mid = size.z / static_cast<float>(cols) * (static_cast<float>(cols / 2) + 0.5f);
    const float dh = std::min(2.3f, size.y * 0.55f);
    FaceRect(mb, f, mid - 0.75f, mid + 0.75f, lo.y, lo.y + dh + 0.15f, 0.03f, look.trim);
    FaceRect(mb, f, mid - 0.6f, mid + 0.6f, lo.y, lo.y + dh, 0.05f, kit.night ? Hex(0xffb347, kGlow) : Hex(0x3a2a20));
    const glm::vec3 o = f.origin + f.u * mid;
    mb.AddTaperedBox(o + glm::vec3(0.45f, lo.y + dh + 0.35f, 0.0f), {0.45f, 0.08f, 1.1f}, 0.0f, look.accent);
    if (size.y > dh + 1.4f) {
      const glm::vec4 sign = kit.night ? glm::vec4(glm::vec3(look.accent), kGlow) : look.accent;
      mb.AddBox(o + glm::vec3(0.1f, lo.y + dh + 0.95f, 0.0f), {0.08f, 0.32f, std::min(1.8f, size.z * 0.3f)}, sign);
    }
  }
  // The roof.
  const glm::vec3 c((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
  if (kit.stage == Stage::e_TOWN || (kit.stage == Stage::e_BEACH && (kit.seed & 1) != 0)) {
    const float rise = std::min(2.2f, std::min(size.x, size.z) * 0.3f);
    mb.AddTaperedBox(c + glm::vec3(0, rise * 0.5f, 0), {size.x * 0.5f + 0.35f, rise * 0.5f, size.z * 0.5f + 0.35f}, 0.8f,
                     look.roof);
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
      mb.AddGroundQuad(c.x - r, c.z - r * 0.3f, c.x + r, c.z + r * 0.3f, hi.y + 0.07f, look.accent);
      mb.AddGroundQuad(c.x - r * 0.3f, c.z - r, c.x + r * 0.3f, c.z + r, hi.y + 0.08f, look.accent);
    } else {
      mb.AddBox(c + glm::vec3(-size.x * 0.2f, 0.45f, size.z * 0.15f), {0.7f, 0.4f, 0.9f}, Hex(0x8a8e92));
      mb.AddBox(c + glm::vec3(size.x * 0.15f, 0.3f, -size.z * 0.2f), {0.5f, 0.25f, 0.5f}, Hex(0x74787c));
    }
    if (kit.stage == Stage::e_POLICE) {
      // Blue and white chequered band, the district's mark.
      const WallFace f = FaceOf(0, lo, hi);
      for (float u = 0.0f; u < size.z - 0.01f; u += 1.0f) {
        const bool blue = static_cast<int>(u) % 2 == 0;
        FaceRect(mb, f, u, std::min(u + 1.0f, size.z), hi.y - 0.9f, hi.y - 0.5f, 0.03f,
                 blue ? look.trim : Hex(0xe8e8e8));
      }
    }
  }
}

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
  for (float a = a0 + 1.0f; a + 2.0f < a1; a += 4.0f) {
    if (blocked(a, 0.5f) || blocked(a + 2.0f, 0.5f)) continue;
    rect(a, a + 2.0f, bm - 0.1f, bm + 0.1f, y + 0.004f, line);
  }
  // Kerbed pavements along both edges, broken at the crossings.
  const float pw = std::min(1.3f, (b1 - b0) * 0.16f);
  float run = a0;
  const auto flush = [&](float end) {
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
  flush(a1);
  // Zebra crossings just before each crossing.
  for (const GroundRect& r : crossings) {
    const float c0 = alongX ? r.x0 : r.z0, c1 = alongX ? r.x1 : r.z1;
    for (float edge : {c0 - 2.4f, c1 + 0.4f}) {
      if (edge < a0 || edge + 2.0f > a1) continue;
      for (float b = b0 + pw + 0.3f; b + 0.5f < b1 - pw; b += 0.9f) rect(edge, edge + 2.0f, b, b + 0.5f, y + 0.005f, paint);
    }
  }
}

void BuildGroundKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  Box(mb, lo, glm::vec3(hi.x, hi.y - 0.002f, hi.z), Shade(look.ground, 0.7f));
  // Tiles of slightly different tones: texture without a texture.
  const float tile = 4.0f;
  for (float x = lo.x; x < hi.x - 0.01f; x += tile) {
    for (float z = lo.z; z < hi.z - 0.01f; z += tile) {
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
  const bool alongX = size.x >= size.z;
  const glm::vec4 body = kit.stage == Stage::e_TOWN ? Hex(0x8c4a3a)
                         : kit.stage == Stage::e_BEACH ? Hex(0xe8dcc0)
                                                       : Shade(look.wall, 0.9f);
  Box(mb, lo, glm::vec3(hi.x, hi.y - 0.2f, hi.z), body);
  Box(mb, glm::vec3(lo.x - 0.08f, hi.y - 0.2f, lo.z - 0.08f), glm::vec3(hi.x + 0.08f, hi.y, hi.z + 0.08f), look.trim);
  const float len = alongX ? size.x : size.z;
  for (float a = 0.0f; a <= len + 0.01f; a += 4.0f) {
    const glm::vec3 p = alongX ? glm::vec3(lo.x + a, 0, (lo.z + hi.z) * 0.5f) : glm::vec3((lo.x + hi.x) * 0.5f, 0, lo.z + a);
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
  const float r = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
  // A glowing pad with chevrons, ringed in amber.
  mb.AddGroundQuad(lo.x, lo.z, hi.x, hi.z, lo.y + 0.02f, Hex(0x2a3a2a));
  mb.AddGroundQuad(lo.x, lo.z, hi.x, lo.z + 0.3f, lo.y + 0.03f, amber);
  mb.AddGroundQuad(lo.x, hi.z - 0.3f, hi.x, hi.z, lo.y + 0.03f, amber);
  mb.AddGroundQuad(lo.x, lo.z, lo.x + 0.3f, hi.z, lo.y + 0.03f, amber);
  mb.AddGroundQuad(hi.x - 0.3f, lo.z, hi.x, hi.z, lo.y + 0.03f, amber);
  for (float k : {-0.4f, 0.1f}) {
    const float z = c.z + k * r;
    mb.AddTriangle({c.x - r * 0.5f, lo.y + 0.04f, z}, {c.x, lo.y + 0.04f, z + r * 0.35f}, {c.x + r * 0.5f, lo.y + 0.04f, z},
                   Hex(0x7fe07a, kGlow));
  }
  // The gate: two posts and a lit lintel.
  for (float s : {-1.0f, 1.0f}) {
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
  const float roof = van ? h * 0.97f : h * 0.87f;
  if (kind.find("Police") != std::string_view::npos) {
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

void BuildAmmoBoxKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  mb.AddBox(c, half, Hex(0x6b6b2f));
  mb.AddBox(c + glm::vec3(0, half.y * 0.9f, 0), {half.x + 0.03f, half.y * 0.12f, half.z + 0.03f}, Hex(0x4a4a20));
  mb.AddBox(c + glm::vec3(0, 0, 0), {half.x + 0.01f, half.y * 0.18f, half.z + 0.01f}, Hex(0xf2c230));
  mb.AddGroundQuad(c.x - half.x - 0.45f, c.z - half.z - 0.45f, c.x + half.x + 0.45f, c.z + half.z + 0.45f, 0.03f,
                   Hex(0xf2c230, kGlow));
  mb.AddGroundQuad(c.x - half.x - 0.3f, c.z - half.z - 0.3f, c.x + half.x + 0.3f, c.z + half.z + 0.3f, 0.035f,
                   Hex(0x4a4a30));
}

bool BuildPickupKit(RigMesh& mesh, std::string_view name, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  const float r = std::max(half.x, half.z);
  glm::vec4 ring = Hex(0xf2efe6, kGlow);
  if (name == "Items_Gold") {
    for (int i = 0; i < 3; ++i) {
      mb.AddPrism({c.x + 0.04f * static_cast<float>(i % 2), lo.y + 0.05f * static_cast<float>(i), c.z}, r * 0.9f, 0.045f, 10,
                  Hex(i == 2 ? 0xffe070 : 0xffcc33));
    }
    ring = Hex(0xffcc33, kGlow);
  } else if (name == "Items_Cash") {
    mb.AddBox(c, half, Hex(0x4fbf5a));
    mb.AddBox(c + glm::vec3(0, half.y + 0.005f, 0), {half.x * 0.35f, 0.006f, half.z * 0.8f}, Hex(0xe8f0d8));
    ring = Hex(0x4fbf5a, kGlow);
  } else if (name == "Items_Ammo" || name == "Items_Magarzine") {
    mb.AddBox(c, half, Hex(0x6b6b2f));
    mb.AddBox(c + glm::vec3(0, half.y * 0.5f, 0), {half.x + 0.005f, half.y * 0.15f, half.z + 0.005f}, Hex(0xf2c230));
    ring = Hex(0xf2c230, kGlow);
  } else if (name.starts_with("Mat_")) {
    // A weapon crate: planked, banded, stencilled.
    mb.AddBox(c, half, Hex(0x5a6a3a));
    for (float k : {-0.7f, 0.7f}) mb.AddBox(c + glm::vec3(half.x * k, 0, 0), {0.02f, half.y + 0.01f, half.z + 0.01f}, Hex(0x3a4a2a));
    mb.AddBox(c + glm::vec3(0, half.y, 0), {half.x * 0.4f, 0.006f, half.z * 0.3f}, Hex(0xe8e2c8));
    ring = Hex(0xe8a33d, kGlow);
  } else if (name == "Items_HealthPack" || name == "Items_MedicBox" || name == "Items_Pills") {
    mb.AddBox(c, half, Hex(0xf2f2ee));
    const float t = std::min(half.x, half.z) * 0.5f;
    mb.AddBox(c + glm::vec3(0, half.y, 0), {t * 1.2f, 0.008f, t * 0.35f}, Hex(0xd9443a));
    mb.AddBox(c + glm::vec3(0, half.y, 0), {t * 0.35f, 0.009f, t * 1.2f}, Hex(0xd9443a));
    ring = Hex(0xd9443a, kGlow);
  } else if (name == "Items_EneryBar") {
    mb.AddBox(c, half, Hex(0xe8a33d));
    mb.AddBox(c, {half.x * 0.6f, half.y + 0.005f, half.z + 0.005f}, Hex(0x4a90d9));
    ring = Hex(0x4a90d9, kGlow);
  } else if (name == "Items_Grenade") {
    BuildGrenadeKit(mesh, lo, hi);
    ring = Hex(0x6b8a3a, kGlow);
  } else {
    return false;
  }
  // The soft ring on the ground that says "pick me up".
  for (int i = 0; i < 12; ++i) {
    const float a0 = static_cast<float>(i) / 12.0f * 6.2832f, a1 = static_cast<float>(i + 1) / 12.0f * 6.2832f;
    const float ri = r + 0.18f, ro = r + 0.3f, y = lo.y + 0.01f;
    const glm::vec3 p0(std::cos(a0), 0, std::sin(a0)), p1(std::cos(a1), 0, std::sin(a1));
    const glm::vec3 o(c.x, y, c.z);
    mb.AddTriangle(o + p0 * ri, o + p1 * ro, o + p0 * ro, ring);
    mb.AddTriangle(o + p0 * ri, o + p1 * ri, o + p1 * ro, ring);
  }
  return true;
}

void BuildTracerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& colour) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  mb.AddBox(c, {half.x * 0.6f, half.y * 0.6f, half.z * 1.6f}, glm::vec4(glm::vec3(colour), kGlow));
  mb.AddBox(c + glm::vec3(0, 0, half.z * 1.2f), half * glm::vec3(1.0f, 1.0f, 0.35f), Hex(0xfff6d8, kGlow));
}

void BuildGrenadeKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  const float r = std::min({half.x, half.y, half.z}) * 1.1f;
  mb.AddSphere(c, r, 1, Hex(0x3a4a2a));
  mb.AddBox(c + glm::vec3(0, r, 0), {r * 0.3f, r * 0.35f, r * 0.3f}, Hex(0x8a8e92));
  mb.AddBox(c + glm::vec3(r * 0.35f, r * 0.9f, 0), {r * 0.35f, r * 0.08f, r * 0.12f}, Hex(0x8a8e92));
}

void BuildTerminalKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  KitContext k = kit;
  k.stage = Stage::e_AIRPORT;
  BuildBuildingKit(mesh, lo, hi, Hex(0xb8bcc2), k);
  MeshBuilder mb(mesh);
  // A curved-looking canopy over the front and the name board.
  const glm::vec3 c = (lo + hi) * 0.5f;
  mb.AddTaperedBox({hi.x + 2.0f, hi.y - 2.5f, c.z}, {2.2f, 0.25f, (hi.z - lo.z) * 0.45f}, 0.2f, Hex(0xdfe3e8));
  mb.AddBox({hi.x + 0.2f, hi.y + 1.2f, c.z}, {0.15f, 0.9f, (hi.z - lo.z) * 0.2f}, Hex(0xe8742f, kit.night ? kGlow : 1.0f));
}

void BuildAeroplaneKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, size = hi - lo;
  const float r = std::min(size.x, size.y) * 0.5f, len = size.z;
  const glm::vec4 white = Hex(0xeef0f2), trim = Hex(0x3d5a80), grey = Hex(0x9aa0a6), dark = Hex(0x1a1b1e);
  const glm::quat along = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // Fuselage, nose and tail cone.
  mb.AddPrism({c.x, c.y, lo.z + len * 0.1f}, r, len * 0.78f, 10, white, 0, along);
  mb.AddPrism({c.x, c.y - r * 0.35f, lo.z + len * 0.1f}, r * 0.85f, len * 0.78f, 10, trim, 0, along);  // belly in the livery
  for (int i = 0; i < 4; ++i) {
    const float k = 1.0f - 0.22f * static_cast<float>(i + 1);
    mb.AddPrism({c.x, c.y + r * 0.05f * static_cast<float>(i), lo.z + len * (0.88f + 0.03f * static_cast<float>(i))}, r * k,
                len * 0.03f, 10, white, 0, along);
    mb.AddPrism({c.x, c.y + r * 0.12f * static_cast<float>(i), lo.z + len * (0.1f - 0.025f * static_cast<float>(i + 1))}, r * k,
                len * 0.025f, 10, white, 0, along);
  }
  // Cockpit glass and the survivors looking out.
  mb.AddBox({c.x, c.y + r * 0.45f, lo.z + len * 0.9f}, {r * 0.55f, r * 0.2f, len * 0.02f}, Hex(0x2c3e4e));
  const glm::vec4 skins[4] = {Hex(0xc89a72), Hex(0xf0c8a8), Hex(0xe0b088), Hex(0x8a5a3a)};
  for (int i = 0; i < 4; ++i) {
    const float x = c.x + r * (static_cast<float>(i) - 1.5f) * 0.3f;
    mb.AddSphere({x, c.y + r * 0.5f, lo.z + len * 0.86f}, r * 0.12f, 0, skins[i]);
  }
  // Cabin windows.
  for (float z = lo.z + len * 0.18f; z < lo.z + len * 0.82f; z += len * 0.035f) {
    for (float s : {-1.0f, 1.0f}) {
      mb.AddBox({c.x + s * r * 0.98f, c.y + r * 0.3f, z}, {0.02f, r * 0.1f, len * 0.008f}, kit.night ? Hex(0xffd27a, kGlow) : Hex(0x2c3e4e));
    }
  }
  // Swept wings, engines under them, the tail.
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 root(c.x + s * r * 0.8f, c.y - r * 0.3f, lo.z + len * 0.55f);
    const glm::vec3 tip(c.x + s * len * 0.62f, c.y - r * 0.1f, lo.z + len * 0.32f);
    const glm::vec3 t(0, r * 0.08f, 0);
    const glm::vec3 back(0, 0, -len * 0.2f), tipBack(0, 0, -len * 0.07f);
    for (const glm::vec3& off : {t, -t}) {
      mb.AddTriangle(root + off, tip + off, tip + tipBack + off, white);
      mb.AddTriangle(root + off, tip + tipBack + off, root + back + off, white);
      mb.AddTriangle(root + off, tip + tipBack + off, tip + off, white);
      mb.AddTriangle(root + off, root + back + off, tip + tipBack + off, white);
    }
    mb.AddBox(tip + glm::vec3(0, r * 0.15f, -len * 0.035f), {0.05f, r * 0.18f, len * 0.03f}, trim);  // winglet
    const glm::vec3 eng = root + (tip - root) * 0.35f + glm::vec3(0, -r * 0.45f, len * 0.02f);
    mb.AddPrism(eng - glm::vec3(0, 0, len * 0.06f), r * 0.38f, len * 0.12f, 8, grey, 0, along);
    mb.AddPrism(eng + glm::vec3(0, 0, len * 0.06f), r * 0.3f, 0.02f, 8, dark, 0, along);
    mb.AddBox({c.x + s * len * 0.15f, c.y + r * 0.1f, lo.z + len * 0.04f}, {len * 0.14f, r * 0.06f, len * 0.04f}, white);  // tailplane
  }
  mb.AddTaperedBox({c.x, c.y + r * 1.6f, lo.z + len * 0.07f}, {0.12f, r * 1.0f, len * 0.07f}, 0.4f, trim);  // fin
  mb.AddSphere({c.x, c.y + r * 2.6f, lo.z + len * 0.06f}, 0.15f, 0, Hex(0xff3030, kGlow));
  // Wheels.
  for (const glm::vec3& w : {glm::vec3(c.x, lo.y - r * 0.6f, lo.z + len * 0.85f), glm::vec3(c.x - r * 0.6f, lo.y - r * 0.6f, c.z),
                             glm::vec3(c.x + r * 0.6f, lo.y - r * 0.6f, c.z)}) {
    mb.AddBox(w + glm::vec3(0, r * 0.35f, 0), {0.08f, r * 0.35f, 0.08f}, grey);
    mb.AddBox(w, {r * 0.18f, r * 0.22f, r * 0.22f}, dark);
  }
}

void BuildRunwayKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const float w = hi.x - lo.x, y = hi.y;
  mb.AddBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, Hex(0x3a3d42));
  const glm::vec4 paint = Hex(0xf2f0e8);
  // Threshold piano keys at the start, touchdown bars after them.
  for (float x = lo.x + 1.5f; x + 0.9f < hi.x - 1.0f; x += 1.8f) mb.AddGroundQuad(x, lo.z + 3.0f, x + 0.9f, lo.z + 33.0f, y + 0.01f, paint);
  for (float z = lo.z + 50.0f; z < lo.z + 150.0f; z += 25.0f) {
    for (float s : {-1.0f, 1.0f}) mb.AddGroundQuad(s * w * 0.2f - 1.0f, z, s * w * 0.2f + 1.0f, z + 12.0f, y + 0.01f, paint);
  }
  for (float z = lo.z + 40.0f; z + 10.0f < hi.z; z += 20.0f) mb.AddGroundQuad(-0.35f, z, 0.35f, z + 10.0f, y + 0.01f, paint);
  mb.AddGroundQuad(lo.x + 0.4f, lo.z, lo.x + 0.8f, hi.z, y + 0.01f, paint);
  mb.AddGroundQuad(hi.x - 0.8f, lo.z, hi.x - 0.4f, hi.z, y + 0.01f, paint);
  // Edge lights, glowing amber-white along both sides.
  for (float z = lo.z + 5.0f; z < hi.z; z += 15.0f) {
    for (float x : {lo.x - 0.6f, hi.x + 0.6f}) mb.AddBox({x, y + 0.15f, z}, {0.15f, 0.15f, 0.15f}, Hex(kit.night ? 0xfff0c0 : 0xe8742f, kGlow));
  }
}

void BuildTowerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, size = hi - lo;
  mb.AddPrism({c.x, lo.y, c.z}, size.x * 0.35f, size.y * 0.82f, 8, Hex(0xd8dadc));
  mb.AddPrism({c.x, lo.y + size.y * 0.82f, c.z}, size.x * 0.75f, size.y * 0.1f, 8,
              kit.night ? Hex(0x9fd0ff, kGlow) : Hex(0x3a5a72));
  mb.AddPrism({c.x, lo.y + size.y * 0.92f, c.z}, size.x * 0.8f, size.y * 0.03f, 8, Hex(0x5a5f66));
  mb.AddPrism({c.x, lo.y + size.y * 0.95f, c.z}, 0.12f, size.y * 0.12f, 4, Hex(0x808080));
  mb.AddSphere({c.x, lo.y + size.y * 1.07f, c.z}, 0.3f, 1, Hex(0xff3030, kGlow));
}

void BuildProp(RigMesh& mesh, Prop prop, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const std::uint32_t h = kit.seed;
  const float k = 0.85f + 0.3f * Unit(h);
  switch (prop) {
    case Prop::e_LAMP: {
      const glm::vec4 pole = Hex(0x2c3036);
      mb.AddPrism({0, 0, 0}, 0.09f, 4.6f, 6, pole);
      mb.AddBox({0.45f, 4.55f, 0}, {0.5f, 0.05f, 0.06f}, pole);
      mb.AddBox({0.85f, 4.42f, 0}, {0.22f, 0.1f, 0.14f}, pole);
      mb.AddBox({0.85f, 4.3f, 0}, {0.16f, 0.03f, 0.1f}, kit.night ? Hex(0xffb347, kGlow) : Hex(0xd8d0b0));
      break;
    }
    case Prop::e_TREE: {
      mb.AddPrism({0, 0, 0}, 0.16f, 1.6f, 6, Hex(0x5a3e28));
      const glm::vec4 leaf = Shade(Hex(0x4a6b34), k);
      mb.AddSphere({0, 2.3f, 0}, 1.15f * k, 1, leaf);
      mb.AddSphere({0.5f, 2.9f, 0.2f}, 0.75f * k, 1, Shade(leaf, 1.12f));
      mb.AddSphere({-0.45f, 2.7f, -0.3f}, 0.7f * k, 1, Shade(leaf, 0.9f));
      break;
    }
    case Prop::e_PINE: {
      mb.AddPrism({0, 0, 0}, 0.14f, 1.0f, 6, Hex(0x5a3e28));
      const glm::vec4 leaf = Shade(Hex(0x3a5a30), k);
      mb.AddTaperedBox({0, 1.6f, 0}, {1.0f, 0.7f, 1.0f}, 0.7f, leaf);
      mb.AddTaperedBox({0, 2.6f, 0}, {0.75f, 0.6f, 0.75f}, 0.8f, Shade(leaf, 1.1f));
      mb.AddTaperedBox({0, 3.4f, 0}, {0.5f, 0.5f, 0.5f}, 0.95f, Shade(leaf, 1.2f));
      break;
    }
    case Prop::e_PALM: {
      // A leaning trunk of stacked drums and a crown of fronds.
      glm::vec3 p(0.0f);
      for (int i = 0; i < 5; ++i) {
        mb.AddPrism(p, 0.17f - 0.015f * static_cast<float>(i), 0.85f, 6, Shade(Hex(0x8a6a44), i % 2 ? 1.0f : 0.85f));
        p += glm::vec3(0.12f, 0.85f, 0.0f);
      }
      for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 1.047f + Unit(h) * 0.5f;
        const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 side(-d.z, 0.0f, d.x);
        const glm::vec4 frond = Shade(Hex(0x4f8a3a), 0.9f + 0.2f * static_cast<float>(i % 2));
        mb.AddTriangle(p, p + d * 2.0f - glm::vec3(0, 0.8f, 0) + side * 0.35f, p + d * 2.0f - glm::vec3(0, 0.8f, 0) - side * 0.35f, frond);
        mb.AddTriangle(p, p + d * 2.0f - glm::vec3(0, 0.8f, 0) - side * 0.35f, p + d * 2.0f - glm::vec3(0, 0.8f, 0) + side * 0.35f, frond);
      }
      mb.AddSphere(p, 0.25f, 0, Hex(0x6a4a2a));
      break;
    }
    case Prop::e_BUSH:
      mb.AddSphere({0, 0.45f, 0}, 0.65f * k, 1, Shade(Hex(0x55783a), k));
      mb.AddSphere({0.45f, 0.35f, 0.1f}, 0.45f * k, 1, Shade(Hex(0x4a6b34), k));
      break;
    case Prop::e_HEDGE:
      mb.AddBox({0, 0.5f, 0}, {1.4f, 0.5f, 0.45f}, Shade(Hex(0x4a6b34), k));
      mb.AddBox({0, 1.02f, 0}, {1.35f, 0.04f, 0.4f}, Shade(Hex(0x5d7a3a), k));
      break;
    case Prop::e_BENCH: {
      const glm::vec4 wood = Hex(0x8a5a34), iron = Hex(0x2c3036);
      mb.AddBox({0, 0.45f, 0}, {0.9f, 0.04f, 0.25f}, wood);
      mb.AddBox({0, 0.75f, -0.24f}, {0.9f, 0.12f, 0.03f}, wood);
      for (float s : {-0.75f, 0.75f}) mb.AddBox({s, 0.22f, 0}, {0.04f, 0.22f, 0.22f}, iron);
      break;
    }
    case Prop::e_BIN:
      mb.AddPrism({0, 0, 0}, 0.3f, 0.85f, 8, Hex(0x3e5a3a));
      mb.AddPrism({0, 0.85f, 0}, 0.33f, 0.08f, 8, Hex(0x2c3036));
      break;
    case Prop::e_BARRIER: {
      const glm::vec4 a = Hex(0xf2c230), b = Hex(0x222222);
      for (int i = 0; i < 4; ++i) {
        mb.AddBox({-0.75f + 0.5f * static_cast<float>(i), 0.85f, 0}, {0.25f, 0.14f, 0.05f}, i % 2 ? b : a);
      }
      for (float s : {-0.85f, 0.85f}) mb.AddBox({s, 0.45f, 0}, {0.05f, 0.45f, 0.25f}, Hex(0x8a8e92));
      break;
    }
    case Prop::e_CONE:
      mb.AddBox({0, 0.03f, 0}, {0.25f, 0.03f, 0.25f}, Hex(0x2a2a2a));
      mb.AddTaperedBox({0, 0.4f, 0}, {0.17f, 0.36f, 0.17f}, 0.8f, Hex(0xe8742f));
      mb.AddBox({0, 0.45f, 0}, {0.11f, 0.05f, 0.11f}, Hex(0xf0f0f0));
      break;
    case Prop::e_HYDRANT:
      mb.AddPrism({0, 0, 0}, 0.13f, 0.6f, 6, Hex(0xd9443a));
      mb.AddSphere({0, 0.62f, 0}, 0.14f, 0, Hex(0xd9443a));
      break;
  }
}

std::vector<Prop> StageGreenery(Stage stage) {
  switch (stage) {
    case Stage::e_POLICE: return {Prop::e_PINE, Prop::e_BUSH, Prop::e_BARRIER, Prop::e_BENCH};
    case Stage::e_HOSPITAL: return {Prop::e_HEDGE, Prop::e_TREE, Prop::e_BENCH, Prop::e_BUSH};
    case Stage::e_BEACH: return {Prop::e_PALM, Prop::e_PALM, Prop::e_BUSH, Prop::e_BENCH};
    case Stage::e_AIRPORT: return {Prop::e_CONE, Prop::e_BUSH, Prop::e_BARRIER, Prop::e_PINE};
    case Stage::e_TOWN:
    default: return {Prop::e_TREE, Prop::e_BUSH, Prop::e_BENCH, Prop::e_TREE};
  }
}

std::vector<Prop> StageStreetProps(Stage stage) {
  switch (stage) {
    case Stage::e_POLICE: return {Prop::e_BARRIER, Prop::e_HYDRANT, Prop::e_BIN};
    case Stage::e_HOSPITAL: return {Prop::e_BIN, Prop::e_HEDGE, Prop::e_BENCH};
    case Stage::e_BEACH: return {Prop::e_BENCH, Prop::e_BIN, Prop::e_PALM};
    case Stage::e_AIRPORT: return {Prop::e_CONE, Prop::e_BARRIER, Prop::e_CONE};
    case Stage::e_TOWN:
    default: return {Prop::e_BIN, Prop::e_HYDRANT, Prop::e_BENCH};
  }
}

void BuildLandmark(RigMesh& mesh, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  switch (kit.stage) {
    case Stage::e_TOWN: {
      // A fountain with a clock pillar.
      mb.AddPrism({0, 0, 0}, 3.0f, 0.5f, 10, Hex(0x8a8578));
      mb.AddPrism({0, 0.5f, 0}, 2.6f, 0.02f, 10, Hex(0x4f8fb0));
      mb.AddPrism({0, 0, 0}, 0.5f, 4.5f, 6, Hex(0xb8894f));
      mb.AddBox({0, 4.9f, 0}, {0.7f, 0.7f, 0.7f}, Hex(0xe2d6bc));
      mb.AddBox({0.71f, 4.9f, 0}, {0.01f, 0.45f, 0.45f}, kit.night ? Hex(0xfff0c0, kGlow) : Hex(0xf8f4e8));
      mb.AddTaperedBox({0, 5.9f, 0}, {0.8f, 0.35f, 0.8f}, 0.9f, look.roof);
      break;
    }
    case Stage::e_POLICE: {
      // A radio mast on a guard post.
      mb.AddBox({0, 1.2f, 0}, {1.6f, 1.2f, 1.6f}, Hex(0x3d5a80));
      mb.AddBox({1.61f, 1.5f, 0}, {0.02f, 0.4f, 1.2f}, kit.night ? Hex(0x9fd0ff, kGlow) : Hex(0x27333f));
      mb.AddTaperedBox({0, 7.0f, 0}, {0.6f, 4.6f, 0.6f}, 0.85f, Hex(0xc0c4c8));
      mb.AddSphere({0, 11.8f, 0}, 0.25f, 1, Hex(0xff3030, kGlow));
      break;
    }
    case Stage::e_HOSPITAL: {
      // A helipad.
      mb.AddPrism({0, 0, 0}, 3.8f, 0.15f, 12, Hex(0x5a5f66));
      mb.AddPrism({0, 0.15f, 0}, 3.4f, 0.01f, 12, Hex(0xe9efec));
      mb.AddPrism({0, 0.16f, 0}, 3.1f, 0.01f, 12, Hex(0x5a5f66));
      mb.AddGroundQuad(-1.2f, -0.9f, -0.8f, 0.9f, 0.18f, Hex(0xe9efec));
      mb.AddGroundQuad(0.8f, -0.9f, 1.2f, 0.9f, 0.18f, Hex(0xe9efec));
      mb.AddGroundQuad(-0.8f, -0.2f, 0.8f, 0.2f, 0.18f, Hex(0xe9efec));
      break;
    }
    case Stage::e_BEACH: {
      // A lifeguard tower.
      for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) mb.AddBox({x, 1.5f, z}, {0.1f, 1.5f, 0.1f}, Hex(0xe8dcc0));
      }
      mb.AddBox({0, 3.6f, 0}, {1.3f, 0.6f, 1.3f}, Hex(0xd9443a));
      mb.AddTaperedBox({0, 4.5f, 0}, {1.6f, 0.3f, 1.6f}, 0.7f, Hex(0xf8f4e8));
      break;
    }
    case Stage::e_AIRPORT: {
      // A windsock on its mast.
      mb.AddPrism({0, 0, 0}, 0.1f, 6.0f, 6, Hex(0xd8dadc));
      for (int i = 0; i < 4; ++i) {
        mb.AddTaperedBox({0.5f + 0.7f * static_cast<float>(i), 5.6f, 0}, {0.35f, 0.35f - 0.05f * static_cast<float>(i), 0.35f}, 0.0f,
                         i % 2 ? Hex(0xf0f0f0) : Hex(0xe8742f));
      }
      break;
    }
  }
}

void BuildExitArrow(RigMesh& mesh) {
  MeshBuilder mb(mesh);
  const glm::vec4 amber = Hex(0xe8a33d, kGlow);
  mb.AddTriangle({-0.45f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.75f}, {0.45f, 0.0f, 0.0f}, amber);
  mb.AddGroundQuad(-0.15f, -0.45f, 0.15f, 0.02f, 0.0f, amber);
}

}  // namespace gw::content
