#pragma once
// Small shape helpers and the stage palette shared by the kit builders.
#include "content/mesh/world_kit.h"

#include <algorithm>
#include <cmath>

namespace gw::content::kit {


// A small, repeatable hash for per-window and per-tile variation.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}
inline float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffu) / 65535.0f; }

inline glm::vec4 Shade(const glm::vec4& c, float k) { return glm::vec4(glm::vec3(c) * k, c.a); }

// A quad facing `out`, whatever order the corners come in.
inline void Quad(MeshBuilder& mb, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& out,
          const glm::vec4& colour) {
  if (glm::dot(glm::cross(b - a, c - a), out) < 0.0f) std::swap(b, d);
  mb.AddTriangle(a, b, c, colour);
  mb.AddTriangle(a, c, d, colour);
}

inline void Box(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& colour) {
  mb.AddBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, colour);
}

// A rectangle on a wall face: `face` is 0 +x, 1 -x, 2 +z, 3 -z; u runs along
// the face, v up; `off` stands it off the wall.
struct WallFace {
  glm::vec3 origin, u, out;
};
inline WallFace FaceOf(int face, const glm::vec3& lo, const glm::vec3& hi) {
  switch (face) {
    case 0: return {{hi.x, 0, lo.z}, {0, 0, 1}, {1, 0, 0}};
    case 1: return {{lo.x, 0, lo.z}, {0, 0, 1}, {-1, 0, 0}};
    case 2: return {{lo.x, 0, hi.z}, {1, 0, 0}, {0, 0, 1}};
    default: return {{lo.x, 0, lo.z}, {1, 0, 0}, {0, 0, -1}};
  }
}
inline void FaceRect(MeshBuilder& mb, const WallFace& f, float u0, float u1, float v0, float v1, float off,
              const glm::vec4& colour) {
  const glm::vec3 o = f.origin + f.out * off;
  const glm::vec3 up(0, 1, 0);
  Quad(mb, o + f.u * u0 + up * v0, o + f.u * u1 + up * v0, o + f.u * u1 + up * v1, o + f.u * u0 + up * v1, f.out,
       colour);
}

struct StageLook {
  glm::vec4 roof, trim, accent, glass, ground, groundAlt, wall;
};
// The stage's roof, trim, accent, glass, ground tones and wall colour.
StageLook LookOf(Stage s);

}  // namespace gw::content::kit
