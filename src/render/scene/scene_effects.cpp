// The effects as particles: clusters of low-poly blobs and shards.
#include "render/scene/scene_dressing.h"

#include <cmath>

namespace gw::render {

using content::Hex;

namespace {
// Searching back from position 0 can match only at the very start, so the test never scans the
// rest of the string.
bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// The effects of the rules, by the root name their prefab gives them.
Dressing::Effect EffectOfObject(const std::string& name) {
  // Prefix tests accept any ending, while the == tests below need the whole name, case included:
  // "GunFire2" is a flash, but "SmokePuff2" falls through to e_NONE.
  if (Starts(name, "GunFire") || Starts(name, "vulcan_muzzle")) return Dressing::Effect::e_FLASH;
  if (name == "Hit_01") return Dressing::Effect::e_SPARK;
  if (Starts(name, "CFXM3_Hit_Misc_Blood")) return Dressing::Effect::e_BLOOD;
  if (name == "SmokePuff") return Dressing::Effect::e_SMOKE;
  if (name == "BombExplosion") return Dressing::Effect::e_EXPLOSION;
  if (name == "BlindPosion_Green") return Dressing::Effect::e_CLOUD;
  if (name == "CFXM_GroundHit") return Dressing::Effect::e_DUST;
  return Dressing::Effect::e_NONE;
}

// Particles as a cluster of low-poly blobs and shards, sized for a unit box;
// the adapter scales them with the effect's age.
content::RigMesh EffectMesh(Dressing::Effect e) {
  content::RigMesh mesh;
  content::MeshBuilder mb(mesh);
  // Everything follows from the index i, with no random numbers, so an effect gets the same shape
  // each time it is built.
  const auto scatter = [&](int n, float spread, float lift, float size, const glm::vec4& a, const glm::vec4& b) {
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) * 2.39996f;  // golden angle: an even scatter
      // The square root gives each blob an equal share of the disc instead of crowding the middle.
      // With n = 9 and spread 0.55 the radii run from 0.13 to 0.53.
      const float r = spread * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
      const glm::vec3 p(std::cos(t) * r, lift * (0.3f + 0.7f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f)),
                        std::sin(t) * r);
      // Sizes vary from 0.7 to 1.2 times the given one; even blobs take b, odd ones a.
      mb.AddSphere(p, size * (0.7f + 0.5f * std::fmod(static_cast<float>(i) * 0.377f, 1.0f)), 1, i % 2 ? a : b);
    }
  };
  switch (e) {
    case Dressing::Effect::e_FLASH:
      // A star of crossed blades with a hot core.
      for (int i = 0; i < 3; ++i) {
        // A blade looks the same after half a turn, so 0, 60 and 120 degrees already make six
        // points. Flash and spark are built around y = 0.5 because the adapter lowers both by 0.5.
        const glm::quat q = glm::angleAxis(glm::radians(60.0f * static_cast<float>(i)), glm::vec3(0, 0, 1));
        mb.AddBox({0, 0.5f, 0.3f}, {0.5f, 0.06f, 0.06f}, Hex(0xffd27a, content::kGlow), 0, q);
      }
      mb.AddBox({0, 0.5f, 0.6f}, {0.08f, 0.08f, 0.6f}, Hex(0xfff0c0, content::kGlow));
      mb.AddSphere({0, 0.5f, 0.1f}, 0.28f, 0, Hex(0xfff6d8, content::kGlow));
      break;
    case Dressing::Effect::e_SPARK:
      for (int i = 0; i < 4; ++i) {
        // The axis is not square to the blades, so they sweep a cone and stick out in depth too.
        const glm::quat q = glm::angleAxis(glm::radians(45.0f * static_cast<float>(i)), glm::normalize(glm::vec3(1, 1, 0.3f)));
        mb.AddBox({0, 0.5f, 0}, {0.6f, 0.05f, 0.05f}, Hex(0xfff0a0, content::kGlow), 0, q);
      }
      mb.AddSphere({0, 0.5f, 0}, 0.25f, 0, Hex(0xffffff, content::kGlow));
      break;
    case Dressing::Effect::e_BLOOD:
      scatter(9, 0.55f, 0.9f, 0.16f, Hex(0x8a0f12), Hex(0xb0181a));
      mb.AddGroundQuad(-0.7f, -0.5f, 0.6f, 0.7f, -0.48f, Hex(0x5a0a0c));  // the pool under the spray
      break;
    case Dressing::Effect::e_SMOKE:
      scatter(7, 0.35f, 0.8f, 0.2f, Hex(0x8a8a88), Hex(0x6a6a6a));
      break;
    case Dressing::Effect::e_EXPLOSION:
      // Flash core, fireball, dark smoke and the ground shockwave ring.
      mb.AddSphere({0, 0.3f, 0}, 0.16f, 1, Hex(0xfff6d8, content::kGlow));
      scatter(10, 0.26f, 0.5f, 0.09f, Hex(0xff8a20, content::kGlow), Hex(0xffc040, content::kGlow));
      // The same angles as the fireball, but wider and higher: smoke centres lie at 0.27 to 0.9,
      // fire at 0.15 to 0.5.
      scatter(7, 0.36f, 0.9f, 0.08f, Hex(0x4a4640), Hex(0x5a5650));
      for (int i = 0; i < 16; ++i) {
        const float a0 = static_cast<float>(i) / 16.0f * 6.2832f, a1 = static_cast<float>(i + 1) / 16.0f * 6.2832f;
        const glm::vec3 p0(std::cos(a0), 0.0f, std::sin(a0)), p1(std::cos(a1), 0.0f, std::sin(a1));
        const float y = -0.45f;
        // Both triangles wind so that their normals point up; swapping two corners would let
        // back-face culling hide them from above.
        mb.AddTriangle(p0 * 0.42f + glm::vec3(0, y, 0), p1 * 0.5f + glm::vec3(0, y, 0), p0 * 0.5f + glm::vec3(0, y, 0),
                       Hex(0xffb347, content::kGlow));
        mb.AddTriangle(p0 * 0.42f + glm::vec3(0, y, 0), p1 * 0.42f + glm::vec3(0, y, 0), p1 * 0.5f + glm::vec3(0, y, 0),
                       Hex(0xffb347, content::kGlow));
      }
      break;
    case Dressing::Effect::e_CLOUD:
      scatter(9, 0.4f, 0.7f, 0.16f, Hex(0x8fcf3a, 0.7f), Hex(0x5a9a2a, 0.7f));
      break;
    case Dressing::Effect::e_DUST:
      scatter(6, 0.45f, 0.6f, 0.2f, Hex(0x9a8a70), Hex(0x7a6a58));
      break;
    // The mesh stays empty, and the renderer skips empty meshes.
    case Dressing::Effect::e_NONE:
      break;
  }
  return mesh;
}

}  // namespace gw::render
