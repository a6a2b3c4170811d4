#include "content/mesh/mesh_library.h"

#include <charconv>
#include <cmath>

namespace gw::content {
namespace {

glm::vec4 Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

struct Palette {
  glm::vec4 skin, shirt, pants, hair, shoes;
};

// Parses the number after the last '/', or -1.
int Suffix(std::string_view key) {
  const size_t slash = key.rfind('/');
  if (slash == std::string_view::npos) return -1;
  const std::string_view tail = key.substr(slash + 1);
  int value = -1;
  auto [ptr, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  if (ec != std::errc() || ptr != tail.data() + tail.size() || value < 0) return -1;
  return value;
}

// Boxes of a humanoid body bound to the joints of MakeHumanoidRig. Each box is
// placed relative to its joint's pivot.
void BuildBody(Model& m, const BodyShape& b, const Palette& p, bool zombie) {
  m.rig = MakeHumanoidRig(b);
  MeshBuilder mb(m.mesh);
  const float legLen = b.height * 0.47f;
  const float torso = b.height * 0.3f;
  const float armLen = b.height * 0.38f;
  const int hips = m.rig.Find("Hips"), spine = m.rig.Find("Spine"), head = m.rig.Find("Head");
  mb.AddBox({0, torso * 0.2f, 0}, {b.shoulder * 0.9f, torso * 0.22f, b.belly * 0.9f}, p.pants, hips);
  mb.AddBox({0, torso * 0.25f, 0}, {b.shoulder, torso * 0.36f, b.belly}, p.shirt, spine);
  mb.AddBox({0, b.head, 0}, {b.head, b.head, b.head}, p.skin, head);
  mb.AddBox({0, b.head * 1.9f, -b.head * 0.1f}, {b.head * 1.05f, b.head * 0.25f, b.head * 1.05f}, p.hair, head);
  // Eyes: dark for survivors, glowing for the dead.
  const glm::vec4 eye = zombie ? Rgb(0xd8f040) : Rgb(0x202020);
  // Eyes are single faces on the front of the head: a box each would cost ten more triangles.
  for (float side : {-0.4f, 0.4f}) {
    const float x = b.head * side, y = b.head * 1.1f, z = b.head + 0.005f, w = b.head * 0.15f, h = b.head * 0.1f;
    mb.AddTriangle({x - w, y - h, z}, {x + w, y + h, z}, {x - w, y + h, z}, eye, head);
    mb.AddTriangle({x - w, y - h, z}, {x + w, y - h, z}, {x + w, y + h, z}, eye, head);
  }
  for (const char* side : {"L", "R"}) {
    const std::string s(side);
    const int arm = m.rig.Find("Arm" + s), fore = m.rig.Find("Forearm" + s);
    const int leg = m.rig.Find("Leg" + s), shin = m.rig.Find("Shin" + s);
    mb.AddBox({0, -armLen * 0.25f, 0}, {b.limb, armLen * 0.25f, b.limb}, p.shirt, arm);
    mb.AddBox({0, -armLen * 0.25f, 0}, {b.limb * 0.9f, armLen * 0.25f, b.limb * 0.9f}, p.skin, fore);
    mb.AddBox({0, -legLen * 0.25f, 0}, {b.limb * 1.2f, legLen * 0.25f, b.limb * 1.2f}, p.pants, leg);
    mb.AddBox({0, -legLen * 0.25f, 0}, {b.limb * 1.1f, legLen * 0.25f, b.limb * 1.1f}, p.pants, shin);
    mb.AddBox({0, -legLen * 0.5f + 0.03f, b.limb * 0.6f}, {b.limb * 1.2f, 0.03f, b.limb * 1.8f}, p.shoes, shin);
  }
  m.handJoint = m.rig.Find("ForearmR");
  m.gripOffset = {0.0f, -armLen * 0.5f, 0.0f};
}

void BuildCharacter(Model& m, int n) {
  static const Palette kSurvivors[4] = {
      {Rgb(0xe8b890), Rgb(0x3a6fb0), Rgb(0x2c2c38), Rgb(0x3b2414), Rgb(0x1a1a1a)},
      {Rgb(0xf0c8a8), Rgb(0xc03a3a), Rgb(0x4a4030), Rgb(0xd8b048), Rgb(0x6a3a1a)},
      {Rgb(0xa87050), Rgb(0x4a8a3a), Rgb(0x303c4a), Rgb(0x141414), Rgb(0x202020)},
      {Rgb(0xe0b088), Rgb(0xe0a020), Rgb(0x1e3050), Rgb(0x8a3018), Rgb(0x303030)}};
  BodyShape shape;
  if (n == 1 || n == 3) shape.shoulder = 0.2f;
  BuildBody(m, shape, kSurvivors[n % 4], false);
}

void BuildZombie(Model& m, int variant) {
  Palette p{Rgb(0x8aa878), MeshLibrary::ZombieShirtColour(variant), Rgb(0x3c3a34), Rgb(0x2a2a22), Rgb(0x222222)};
  BodyShape shape;
  shape.height = 1.75f + 0.05f * static_cast<float>(variant % 3);
  BuildBody(m, shape, p, true);
}

void BuildBoomer(Model& m) {
  Palette p{Rgb(0x9cb060), Rgb(0x6a7a30), Rgb(0x403828), Rgb(0x303020), Rgb(0x202020)};
  BodyShape shape;
  shape.shoulder = 0.3f;
  shape.belly = 0.32f;
  BuildBody(m, shape, p, true);
  // Swollen, blistered belly.
  MeshBuilder mb(m.mesh);
  mb.AddSphere({0.0f, 0.1f, 0.12f}, 0.34f, 1, Rgb(0x8a9c40), m.rig.Find("Spine"));
}

void BuildTank(Model& m) {
  Palette p{Rgb(0x7a8c70), Rgb(0x5a3030), Rgb(0x302a26), Rgb(0x1a1a1a), Rgb(0x1a1a1a)};
  BodyShape shape;
  shape.height = 2.6f;
  shape.shoulder = 0.42f;
  shape.belly = 0.28f;
  shape.limb = 0.13f;
  shape.head = 0.14f;
  BuildBody(m, shape, p, true);
  MeshBuilder mb(m.mesh);
  // Hunched shoulders and oversized fists.
  mb.AddBox({0.0f, 0.45f, -0.05f}, {0.5f, 0.16f, 0.3f}, Rgb(0x6a7a60), m.rig.Find("Spine"));
  const float armLen = shape.height * 0.38f;
  for (const char* j : {"ForearmL", "ForearmR"}) {
    mb.AddBox({0.0f, -armLen * 0.5f, 0.0f}, {0.17f, 0.17f, 0.17f}, p.skin, m.rig.Find(j));
  }
}

void BuildWeapon(Model& m, std::string_view kind) {
  MeshBuilder mb(m.mesh);
  const glm::vec4 metal = Rgb(0x30343a), wood = Rgb(0x7a4a26), dark = Rgb(0x18181c);
  // Weapons point along +z from the grip at the origin.
  if (kind == "Pistol") {
    mb.AddBox({0, 0.02f, 0.06f}, {0.02f, 0.03f, 0.1f}, metal);
    mb.AddBox({0, -0.04f, 0.0f}, {0.018f, 0.05f, 0.025f}, dark);
  } else if (kind == "Shotgun") {
    mb.AddBox({0, 0.02f, 0.25f}, {0.025f, 0.025f, 0.38f}, metal);
    mb.AddBox({0, 0.0f, -0.2f}, {0.03f, 0.05f, 0.14f}, wood);
    mb.AddBox({0, -0.02f, 0.3f}, {0.03f, 0.02f, 0.1f}, wood);
  } else if (kind == "Sniper") {
    mb.AddBox({0, 0.02f, 0.35f}, {0.018f, 0.018f, 0.5f}, metal);
    mb.AddBox({0, 0.07f, 0.12f}, {0.022f, 0.022f, 0.12f}, dark);
    mb.AddBox({0, -0.01f, -0.2f}, {0.03f, 0.05f, 0.14f}, wood);
  } else if (kind == "Machinegun") {
    mb.AddBox({0, 0.02f, 0.3f}, {0.035f, 0.04f, 0.42f}, dark);
    mb.AddBox({0, -0.07f, 0.1f}, {0.04f, 0.06f, 0.06f}, metal);
    mb.AddBox({0, 0.0f, -0.18f}, {0.03f, 0.05f, 0.12f}, dark);
  } else {  // Rifle and anything unnamed
    mb.AddBox({0, 0.02f, 0.22f}, {0.025f, 0.035f, 0.34f}, metal);
    mb.AddBox({0, -0.06f, 0.12f}, {0.018f, 0.05f, 0.03f}, dark);
    mb.AddBox({0, 0.0f, -0.18f}, {0.025f, 0.045f, 0.12f}, dark);
  }
}

void BuildCar(Model& m, int variant) {
  static const int kPaint[] = {0xb03030, 0x2f5fa0, 0xd0d0c8, 0x3a3a3a, 0x3e7a46, 0xd8a020};
  const glm::vec4 paint = Rgb(kPaint[variant % 6]);
  MeshBuilder mb(m.mesh);
  mb.AddBox({0, 0.55f, 0}, {0.95f, 0.3f, 2.1f}, paint);
  mb.AddTaperedBox({0, 1.1f, -0.2f}, {0.85f, 0.28f, 1.1f}, 0.25f, paint);
  mb.AddBox({0, 1.1f, 0.86f}, {0.8f, 0.2f, 0.02f}, Rgb(0x405060));   // windscreen
  mb.AddBox({0, 1.1f, -1.26f}, {0.8f, 0.2f, 0.02f}, Rgb(0x405060));  // rear window
  const glm::quat side = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  for (float x : {-0.95f, 0.95f}) {
    for (float z : {-1.35f, 1.35f}) {
      // Turned onto its side the prism runs toward -x from its base.
      mb.AddPrism({x < 0.0f ? -0.8f : 1.1f, 0.35f, z}, 0.35f, 0.3f, 8, Rgb(0x151515), 0, side);
    }
  }
  mb.AddBox({-0.6f, 0.6f, 2.11f}, {0.15f, 0.08f, 0.01f}, Rgb(0xfff0c0));
  mb.AddBox({0.6f, 0.6f, 2.11f}, {0.15f, 0.08f, 0.01f}, Rgb(0xfff0c0));
}

void BuildBuilding(Model& m, int variant) {
  static const int kWalls[] = {0x9a8a78, 0x7a8490, 0xb0a080, 0x8a6a5a, 0xa0a0a0};
  const int floors = 2 + variant % 4;
  const float w = 4.0f + static_cast<float>(variant % 3), d = 4.0f + static_cast<float>((variant + 1) % 3);
  const float h = 3.0f * static_cast<float>(floors);
  MeshBuilder mb(m.mesh);
  mb.AddBox({0, h * 0.5f, 0}, {w, h * 0.5f, d}, Rgb(kWalls[variant % 5]));
  mb.AddBox({0, h + 0.15f, 0}, {w + 0.2f, 0.15f, d + 0.2f}, Rgb(0x505050));
  const glm::vec4 glass = Rgb(0x30404c);
  for (int f = 0; f < floors; ++f) {
    const float y = 1.6f + 3.0f * static_cast<float>(f);
    for (float x = -w + 1.2f; x < w - 0.6f; x += 2.0f) {
      // Windows are single faces just off the wall: a box each would triple the vertices.
      const float z0 = -d - 0.02f, z1 = d + 0.02f;
      mb.AddTriangle({x - 0.5f, y - 0.6f, z0}, {x - 0.5f, y + 0.6f, z0}, {x + 0.5f, y + 0.6f, z0}, glass);
      mb.AddTriangle({x - 0.5f, y - 0.6f, z0}, {x + 0.5f, y + 0.6f, z0}, {x + 0.5f, y - 0.6f, z0}, glass);
      mb.AddTriangle({x - 0.5f, y - 0.6f, z1}, {x + 0.5f, y + 0.6f, z1}, {x - 0.5f, y + 0.6f, z1}, glass);
      mb.AddTriangle({x - 0.5f, y - 0.6f, z1}, {x + 0.5f, y - 0.6f, z1}, {x + 0.5f, y + 0.6f, z1}, glass);
    }
  }
}

void BuildAeroplane(Model& m) {
  MeshBuilder mb(m.mesh);
  const glm::vec4 body = Rgb(0xe8e8ec), trim = Rgb(0x2a4a8a);
  const glm::quat along = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  mb.AddPrism({0, 2.0f, -9.0f}, 1.4f, 17.0f, 8, body, 0, along);
  mb.AddTaperedBox({0, 2.0f, 9.0f}, {1.2f, 1.2f, 1.2f}, 0.6f, body);
  mb.AddBox({0, 1.8f, 1.0f}, {10.0f, 0.15f, 1.8f}, body);            // wings
  mb.AddBox({0, 2.2f, -8.0f}, {3.5f, 0.12f, 0.9f}, body);            // tail plane
  mb.AddBox({0, 4.2f, -8.2f}, {0.12f, 2.0f, 1.1f}, trim);            // fin
  mb.AddBox({0, 2.5f, 0.0f}, {1.42f, 0.15f, 8.0f}, trim);            // stripe
  for (float x : {-4.5f, 4.5f}) mb.AddPrism({x, 1.3f, -0.5f}, 0.5f, 2.8f, 8, Rgb(0x808890), 0, along);
}

void BuildPrimitive(Model& m, std::string_view kind) {
  MeshBuilder mb(m.mesh);
  const glm::vec4 white(1.0f);
  if (kind == "Box") {
    mb.AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, white);
  } else if (kind == "Sphere") {
    mb.AddSphere({0, 0, 0}, 0.5f, 2, white);
  } else {  // Capsule: 2 tall, 1 across, like the engine's default capsule collider
    mb.AddPrism({0, -0.5f, 0}, 0.5f, 1.0f, 10, white);
    mb.AddSphere({0, 0.5f, 0}, 0.5f, 1, white);
    mb.AddSphere({0, -0.5f, 0}, 0.5f, 1, white);
  }
}

bool BuildByKey(Model& m, std::string_view key) {
  MeshBuilder mb(m.mesh);
  const int n = Suffix(key);
  if (key.starts_with("Character/") && n >= 0) {
    BuildCharacter(m, n);
  } else if (key == "Zombie/Boomer") {
    BuildBoomer(m);
  } else if (key == "Zombie/Tank") {
    BuildTank(m);
  } else if (key.starts_with("Zombie/") && n >= 0) {
    BuildZombie(m, n);
  } else if (key.starts_with("Weapon/")) {
    BuildWeapon(m, key.substr(7));
  } else if (key.starts_with("Car/") && n >= 0) {
    BuildCar(m, n);
  } else if (key.starts_with("Building/") && n >= 0) {
    BuildBuilding(m, n);
  } else if (key == "Bullet") {
    mb.AddPrism({0, 0, -0.15f}, 0.03f, 0.3f, 5, Rgb(0xffe080), 0,
                glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  } else if (key == "Grenade") {
    mb.AddSphere({0, 0, 0}, 0.09f, 1, Rgb(0x3a4a2a));
    mb.AddBox({0, 0.1f, 0}, {0.025f, 0.03f, 0.025f}, Rgb(0x808080));
  } else if (key == "Pickup/Gold") {
    mb.AddPrism({0, 0, 0}, 0.22f, 0.06f, 10, Rgb(0xf0c030), 0,
                glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  } else if (key == "Pickup/Cash") {
    mb.AddBox({0, 0.05f, 0}, {0.25f, 0.05f, 0.13f}, Rgb(0x50b050));
  } else if (key == "Pickup/Item") {
    mb.AddBox({0, 0.18f, 0}, {0.2f, 0.18f, 0.2f}, Rgb(0xe0e0e0));
    mb.AddBox({0, 0.18f, 0}, {0.06f, 0.12f, 0.21f}, Rgb(0xd03030));
    mb.AddBox({0, 0.18f, 0}, {0.12f, 0.06f, 0.21f}, Rgb(0xd03030));
  } else if (key == "Pickup/Weapon") {
    mb.AddBox({0, 0.12f, 0}, {0.45f, 0.12f, 0.2f}, Rgb(0x4a5a3a));
    mb.AddBox({0, 0.25f, 0}, {0.3f, 0.02f, 0.06f}, Rgb(0x30343a));
  } else if (key == "Pickup/AmmoBox") {
    mb.AddBox({0, 0.25f, 0}, {0.4f, 0.25f, 0.3f}, Rgb(0x5a6a3a));
    mb.AddBox({0, 0.51f, 0}, {0.42f, 0.02f, 0.32f}, Rgb(0x3a4a2a));
    mb.AddBox({0, 0.3f, 0.31f}, {0.2f, 0.08f, 0.01f}, Rgb(0xe0c040));
  } else if (key == "Wall") {
    mb.AddBox({0, 1.5f, 0}, {2.0f, 1.5f, 0.2f}, Rgb(0x8a8070));
  } else if (key == "Ground") {
    // A checker of slightly different greys reads as paving from the high camera.
    for (int i = -8; i < 8; ++i) {
      for (int j = -8; j < 8; ++j) {
        const bool dark = ((i + j) & 1) != 0;
        mb.AddGroundQuad(static_cast<float>(i) * 8.0f, static_cast<float>(j) * 8.0f,
                         static_cast<float>(i + 1) * 8.0f, static_cast<float>(j + 1) * 8.0f, 0.0f,
                         dark ? Rgb(0x5a5c56) : Rgb(0x64665e));
      }
    }
  } else if (key == "Exit") {
    mb.AddGroundQuad(-2.0f, -2.0f, 2.0f, 2.0f, 0.02f, Rgb(0x30c050));
    mb.AddBox({-2.0f, 1.5f, 0}, {0.15f, 1.5f, 0.15f}, Rgb(0x208040));
    mb.AddBox({2.0f, 1.5f, 0}, {0.15f, 1.5f, 0.15f}, Rgb(0x208040));
    mb.AddBox({0, 3.0f, 0}, {2.15f, 0.3f, 0.15f}, Rgb(0x40e060));
  } else if (key == "Runway") {
    mb.AddGroundQuad(-15.0f, -200.0f, 15.0f, 200.0f, 0.01f, Rgb(0x3a3a3e));
    for (float z = -195.0f; z < 195.0f; z += 20.0f) {
      mb.AddGroundQuad(-0.5f, z, 0.5f, z + 10.0f, 0.02f, Rgb(0xf0f0f0));
    }
  } else if (key == "Aeroplane") {
    BuildAeroplane(m);
  } else if (key == "Box" || key == "Sphere" || key == "Capsule") {
    BuildPrimitive(m, key);
  } else {
    return false;
  }
  if (m.rig.joints.empty()) m.rig.Add("Root", -1, glm::vec3(0.0f));
  return true;
}

}  // namespace

std::vector<glm::vec3> RestPositions(const Model& model) {
  const std::vector<glm::mat4> joints = JointMatrices(model.rig, Pose{});
  std::vector<glm::vec3> out;
  out.reserve(model.mesh.vertices.size());
  for (const MeshVertex& v : model.mesh.vertices) {
    const auto j = static_cast<size_t>(v.joint + 0.5f);
    const glm::mat4& m = j < joints.size() ? joints[j] : joints.front();
    out.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
  }
  return out;
}

glm::vec4 MeshLibrary::ZombieShirtColour(int variant) {
  static const int kShirts[] = {0x6a5a4a, 0x4a5a7a, 0x7a3a3a, 0x5a6a4a, 0x8a7a5a, 0x3a3a4a, 0x7a6a8a, 0xa09080};
  const unsigned v = static_cast<unsigned>(variant < 0 ? -variant : variant);
  return Rgb(kShirts[v % 8]);
}

const Model* MeshLibrary::Get(std::string_view key) {
  auto it = m_Models.find(key);
  if (it != m_Models.end()) return it->second.get();
  auto model = std::make_unique<Model>();
  model->key = std::string(key);
  if (!BuildByKey(*model, key)) return nullptr;
  const std::vector<glm::vec3> rest = RestPositions(*model);
  glm::vec3 lo(0.0f), hi(0.0f);
  if (!rest.empty()) lo = hi = rest.front();
  for (const glm::vec3& p : rest) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  model->boundsCentre = (lo + hi) * 0.5f;
  model->boundsLo = lo;
  model->boundsHi = hi;
  model->boundsRadius = glm::length(hi - lo) * 0.5f * (model->rig.Count() > 1 ? 1.3f : 1.0f);
  model->castsShadow = hi.y - lo.y > 0.05f;
  const Model* out = model.get();
  m_Models.emplace(std::string(key), std::move(model));
  return out;
}

std::vector<std::string> MeshLibrary::KnownKeys() {
  return {"Character/0", "Character/1", "Character/2", "Character/3", "Zombie/0", "Zombie/1", "Zombie/7",
          "Zombie/Boomer", "Zombie/Tank", "Weapon/Pistol", "Weapon/Rifle", "Weapon/Shotgun", "Weapon/Sniper",
          "Weapon/Machinegun", "Bullet", "Grenade", "Pickup/Gold", "Pickup/Cash", "Pickup/Item",
          "Pickup/Weapon", "Pickup/AmmoBox", "Car/0", "Car/5", "Building/0", "Building/4", "Wall", "Ground",
          "Exit", "Runway", "Aeroplane", "Box", "Capsule", "Sphere"};
}

}  // namespace gw::content
