#include "platform/scene/mesh_renderer.h"

namespace gw {

std::shared_ptr<MeshData> MeshData::Box(const Vector3& size, const Vector3& center) {
  auto mesh = std::make_shared<MeshData>();
  const Vector3 h = size * 0.5f;
  // Each face: outward normal n and two axes u, v with u x v = -n, so the triangles
  // (0,2,1) and (0,3,2) wind clockwise seen from outside, as a left-handed renderer expects.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    const Vector3 corners[4] = {f.n - f.u - f.v, f.n + f.u - f.v, f.n + f.u + f.v, f.n - f.u + f.v};
    for (const Vector3& c : corners) {
      mesh->vertices.push_back(center + c * h);
      mesh->normals.push_back(f.n);
    }
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

}  // namespace gw
