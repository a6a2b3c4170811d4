#include "render/scene/flat_face_weld.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace gw::render {
namespace {

using content::MeshVertex;
using content::RigMesh;

// A corner: where it is and the joint that moves it, compared bit for bit.
struct Corner {
  std::array<std::uint32_t, 4> bits;
  bool operator==(const Corner& o) const { return bits == o.bits; }
};
struct CornerHash {
  size_t operator()(const Corner& c) const {
    size_t h = 1469598103934665603ull;
    for (std::uint32_t b : c.bits) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};

std::uint32_t Bits(float f) {
  if (f == 0.0f) f = 0.0f;  // -0 and 0 are one place
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

Corner CornerOf(const MeshVertex& v) {
  return Corner{{Bits(v.position.x), Bits(v.position.y), Bits(v.position.z), Bits(v.joint)}};
}

bool SameFace(const MeshVertex& a, const MeshVertex& b) { return a.normal == b.normal && a.colour == b.colour; }

}  // namespace

RigMesh WeldFlatFaces(const RigMesh& mesh) {
  RigMesh out;
  out.indices.reserve(mesh.indices.size());
  std::unordered_map<Corner, std::vector<std::uint32_t>, CornerHash> at;
  const auto add = [&](const MeshVertex& v) {
    const auto index = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(v);
    at[CornerOf(v)].push_back(index);
    return index;
  };
  const size_t count = mesh.indices.size() / 3 * 3;
  for (size_t t = 0; t < count; t += 3) {
    const std::array<const MeshVertex*, 3> c = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                                &mesh.vertices[mesh.indices[t + 2]]};
    const MeshVertex& face = *c[2];  // what the face shows: its last vertex
    // The corner to end on: one that already has a vertex showing this face (the
    // other half of a quad), else one with no vertex yet, else the last one.
    int last = -1;
    std::uint32_t lastIndex = 0;
    for (int k = 2; k >= 0 && last < 0; --k) {
      auto it = at.find(CornerOf(*c[k]));
      if (it == at.end()) continue;
      for (std::uint32_t i : it->second) {
        if (SameFace(out.vertices[i], face)) {
          last = k;
          lastIndex = i;
          break;
        }
      }
    }
    if (last < 0) {
      last = 2;
      for (int k = 2; k >= 0; --k) {
        if (at.find(CornerOf(*c[k])) == at.end()) {
          last = k;
          break;
        }
      }
      MeshVertex v = face;
      v.position = c[last]->position;
      v.joint = c[last]->joint;
      lastIndex = add(v);
    }
    // The corners in their order, ending on the chosen one.
    for (int step = 1; step <= 3; ++step) {
      const int k = (last + step) % 3;
      if (k == last) {
        out.indices.push_back(lastIndex);
        continue;
      }
      auto it = at.find(CornerOf(*c[k]));
      out.indices.push_back(it != at.end() ? it->second.front() : add(*c[k]));
    }
  }
  return out;
}

}  // namespace gw::render
