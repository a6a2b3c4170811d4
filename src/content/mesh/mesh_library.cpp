/*
 * Turns a string key into a finished low-poly model and keeps it for later calls. MeshLibrary::Get
 * looks in its map first; on a miss BuildByKey picks a builder by exact name, or by prefix and
 * number, and the builder appends coloured shapes to the model's mesh. RestPositions then supplies
 * the points from which Get works out the bounds and the shadow flag. The root joint has to be in
 * the rig before that step, because RestPositions falls back to the first joint matrix.
 */
#include "content/mesh/mesh_library.h"

#include <charconv>
#include <cmath>

namespace gw::content {
namespace {

// Takes 0xRRGGBB and divides each byte by 255, with alpha fixed at 1: 0xb03030 has red 176, which
// becomes about 0.69.
glm::vec4 Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// Parses the number after the last '/', or -1.
int Suffix(std::string_view key) {
  const size_t slash = key.rfind('/');
  if (slash == std::string_view::npos) return -1;
  const std::string_view tail = key.substr(slash + 1);
  int value = -1;
  auto [ptr, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  // The number must fill the whole tail, so "Car/5" gives 5 while "Car/", "Car/5x", "Car/-2" and a
  // number too big for int all give -1.
  if (ec != std::errc() || ptr != tail.data() + tail.size() || value < 0) return -1;
  return value;
}

// The front faces +z. The variant must not be negative, as it indexes the paint table by
// remainder; variant 6 has the same paint as variant 0.
void BuildCar(Model& m, int variant) {
  static const int kPaint[] = {0xb03030, 0x2f5fa0, 0xd0d0c8, 0x3a3a3a, 0x3e7a46, 0xd8a020};
  const glm::vec4 paint = Rgb(kPaint[variant % 6]);
  MeshBuilder mb(m.mesh);
  mb.AddBox({0, 0.55f, 0}, {0.95f, 0.3f, 2.1f}, paint);
  mb.AddTaperedBox({0, 1.1f, -0.2f}, {0.85f, 0.28f, 1.1f}, 0.25f, paint);
  mb.AddBox({0, 1.1f, 0.86f}, {0.8f, 0.2f, 0.02f}, Rgb(0x405060));   // windscreen
  mb.AddBox({0, 1.1f, -1.26f}, {0.8f, 0.2f, 0.02f}, Rgb(0x405060));  // rear window
  // A quarter turn about z carries +y to -x, so the right wheel starts at 1.1 and ends at 0.8, and
  // the left one runs from -0.8 to -1.1. Both stick out 0.15 past the body's side at 0.95.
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

// Derives size and colour from remainders of the variant, so the same number gives the same
// building. Variant 4 has 2 floors (6 high), half width 5, half depth 6 and the last wall colour.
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
    // Columns start 1.2 in from the left corner and step by 2. With w = 4 they land at -2.8, -0.8,
    // 1.2 and 3.2, and the last window ends at 3.7, still on the wall.
    for (float x = -w + 1.2f; x < w - 0.6f; x += 2.0f) {
      // Windows are single faces just off the wall: a box each would triple the vertices.
      const float z0 = -d - 0.02f, z1 = d + 0.02f;
      // Corner order sets the normal: this pair faces -z, and the pair at z1 runs the other way
      // round to face +z. Swapping two corners would turn a window inward.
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
  // A quarter turn about x carries +y to +z, so the fuselage prism runs from z = -9 to z = 8, and
  // the nose box, which starts at 7.8, overlaps its end.
  const glm::quat along = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  mb.AddPrism({0, 2.0f, -9.0f}, 1.4f, 17.0f, 8, body, 0, along);
  mb.AddTaperedBox({0, 2.0f, 9.0f}, {1.2f, 1.2f, 1.2f}, 0.6f, body);
  mb.AddBox({0, 1.8f, 1.0f}, {10.0f, 0.15f, 1.8f}, body);            // wings
  mb.AddBox({0, 2.2f, -8.0f}, {3.5f, 0.12f, 0.9f}, body);            // tail plane
  mb.AddBox({0, 4.2f, -8.2f}, {0.12f, 2.0f, 1.1f}, trim);            // fin
  mb.AddBox({0, 2.5f, 0.0f}, {1.42f, 0.15f, 8.0f}, trim);            // stripe
  for (float x : {-4.5f, 4.5f}) mb.AddPrism({x, 1.3f, -0.5f}, 0.5f, 2.8f, 8, Rgb(0x808890), 0, along);
}

// The final branch takes any other kind as a capsule, so the caller must filter the names first.
void BuildPrimitive(Model& m, std::string_view kind) {
  MeshBuilder mb(m.mesh);
  const glm::vec4 white(1.0f);
  if (kind == "Box") {
    mb.AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, white);
  } else if (kind == "Sphere") {
    mb.AddSphere({0, 0, 0}, 0.5f, 2, white);
  } else {  // Capsule: 2 tall, 1 across, like the engine's default capsule collider
    // The cylinder covers y -0.5 to 0.5 and a sphere of radius 0.5 sits on each end, giving -1 to
    // 1 overall with the origin in the middle.
    mb.AddPrism({0, -0.5f, 0}, 0.5f, 1.0f, 10, white);
    mb.AddSphere({0, 0.5f, 0}, 0.5f, 1, white);
    mb.AddSphere({0, -0.5f, 0}, 0.5f, 1, white);
  }
}

// Returns false before adding any geometry when no branch matches. The helpers open their own
// MeshBuilder on the same mesh, which works because a builder only holds a reference and appends.
bool BuildByKey(Model& m, std::string_view key) {
  MeshBuilder mb(m.mesh);
  const int n = Suffix(key);
  if (key.starts_with("Car/") && n >= 0) {
    BuildCar(m, n);
  } else if (key.starts_with("Building/") && n >= 0) {
    BuildBuilding(m, n);
  } else if (key == "Bullet") {
    // Turned onto z, the prism runs from -0.15 to 0.15, so the bullet is centred on its origin.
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
    // The two bars of the cross are 0.01 deeper than the box on each z side, so they show on both
    // faces instead of being buried in it.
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
      // Sixteen by sixteen tiles of 8 units cover -64 to 64 on both axes.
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
    // Dashes of 10 with gaps of 10: the first starts at -195 and the last ends at 195, inside the
    // strip's 200. They lie 0.01 above the strip so the two surfaces do not share a plane.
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
  // Gives a model without joints the one root its vertices refer to by joint 0.
  if (m.rig.joints.empty()) m.rig.Add("Root", -1, glm::vec3(0.0f));
  return true;
}

}  // namespace

std::vector<glm::vec3> RestPositions(const Model& model) {
  // A default Pose stands for the rest pose here.
  const std::vector<glm::mat4> joints = JointMatrices(model.rig, Pose{});
  std::vector<glm::vec3> out;
  out.reserve(model.mesh.vertices.size());
  for (const MeshVertex& v : model.mesh.vertices) {
    // The joint index is stored as a float, so adding 0.5 rounds it to the nearest whole number.
    // An index past the end uses the first matrix, which requires a rig with at least one joint.
    const auto j = static_cast<size_t>(v.joint + 0.5f);
    const glm::mat4& m = j < joints.size() ? joints[j] : joints.front();
    out.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
  }
  return out;
}

const Model* MeshLibrary::Get(std::string_view key) {
  auto it = m_Models.find(key);
  if (it != m_Models.end()) return it->second.get();
  auto model = std::make_unique<Model>();
  model->key = std::string(key);
  // A failed build is not remembered, so asking again for an unknown key runs through the builders
  // again.
  if (!BuildByKey(*model, key)) return nullptr;
  const std::vector<glm::vec3> rest = RestPositions(*model);
  glm::vec3 lo(0.0f), hi(0.0f);
  // Starting from a real point keeps the origin out of the box when the model does not reach it;
  // with no vertices the bounds stay at zero.
  if (!rest.empty()) lo = hi = rest.front();
  for (const glm::vec3& p : rest) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  model->boundsCentre = (lo + hi) * 0.5f;
  model->boundsLo = lo;
  model->boundsHi = hi;
  // Half the box's diagonal: the unit Box gives 1.732 * 0.5, about 0.87. Rigs with more than one
  // joint get 30% extra for limbs that move out of the rest pose.
  model->boundsRadius = glm::length(hi - lo) * 0.5f * (model->rig.Count() > 1 ? 1.3f : 1.0f);
  // The runway spans 0.01 in height and is left out of shadows, while Exit, with its 3.3 high
  // frame, casts one.
  model->castsShadow = hi.y - lo.y > 0.05f;
  // The pointer is taken before the move, which empties `model`. The map owns the Model on the
  // heap, so the address stays the same as more entries are added.
  const Model* out = model.get();
  m_Models.emplace(std::string(key), std::move(model));
  return out;
}

// Kept by hand, so a new branch in BuildByKey needs an entry here too. The car and building
// numbers listed are the first and last of their colour tables.
std::vector<std::string> MeshLibrary::KnownKeys() {
  return {"Bullet", "Grenade", "Pickup/Gold", "Pickup/Cash", "Pickup/Item",
          "Pickup/Weapon", "Pickup/AmmoBox", "Car/0", "Car/5", "Building/0", "Building/4", "Wall", "Ground",
          "Exit", "Runway", "Aeroplane", "Box", "Capsule", "Sphere"};
}

}  // namespace gw::content
