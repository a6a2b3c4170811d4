/*
 * Builds flat-shaded triangle meshes from simple solids, and reduces a rigged mesh to one box per
 * joint. Every solid ends in AddFace, which appends new vertices with one normal and a joint
 * number, so corners must run counter-clockwise as seen from outside. AddBox and AddPrism build at
 * the origin, then turn and move the vertices they just added. CoarseRigMesh writes its result
 * through the same AddBox.
 */
#include "content/mesh/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace gw::content {

void RigMesh::Bounds(glm::vec3& lo, glm::vec3& hi) const {
  if (vertices.empty()) {
    lo = hi = glm::vec3(0.0f);
    return;
  }
  lo = hi = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
}

// Takes a flat, convex polygon of at least three corners. The normal comes from the first three
// alone, so if those lie on one line the whole face is dropped. Vertices aren't shared between
// faces, which keeps the edges hard.
void MeshBuilder::AddFace(const glm::vec3* corners, int count, const glm::vec4& colour,
                          int joint) {
  glm::vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate face: nothing to see
  n /= len;
  const auto base = static_cast<std::uint32_t>(m_Mesh.vertices.size());
  for (int i = 0; i < count; ++i) {
    m_Mesh.vertices.push_back(MeshVertex{corners[i], n, colour, static_cast<float>(joint)});
  }
  for (int i = 1; i + 1 < count; ++i) {
    m_Mesh.indices.push_back(base);
    m_Mesh.indices.push_back(base + static_cast<std::uint32_t>(i));
    m_Mesh.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
  }
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec4& colour, int joint) {
  const glm::vec3 corners[3] = {a, b, c};
  AddFace(corners, 3, colour, joint);
}

void MeshBuilder::AddTaperedBox(const glm::vec3& centre, const glm::vec3& half, float taper,
                                const glm::vec4& colour, int joint) {
  // The cap at 0.95 keeps a sliver of the top, so the upper corners never merge into a point. A
  // taper of 0.25 leaves the top at 0.75 of the base.
  const float t = 1.0f - std::clamp(taper, 0.0f, 0.95f);
  // Corner i: bit 0 x, bit 1 y, bit 2 z. The top corners shrink toward the centre.
  std::array<glm::vec3, 8> c{};
  for (int i = 0; i < 8; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f;
    const float sy = (i & 2) ? 1.0f : -1.0f;
    const float sz = (i & 4) ? 1.0f : -1.0f;
    const float shrink = sy > 0.0f ? t : 1.0f;
    c[static_cast<size_t>(i)] = centre + glm::vec3(sx * half.x * shrink, sy * half.y, sz * half.z * shrink);
  }
  auto face = [&](int a, int b, int cc, int d) {
    const glm::vec3 q[4] = {c[static_cast<size_t>(a)], c[static_cast<size_t>(b)],
                            c[static_cast<size_t>(cc)], c[static_cast<size_t>(d)]};
    AddFace(q, 4, colour, joint);
  };
  face(1, 3, 7, 5);  // +x
  face(0, 4, 6, 2);  // -x
  face(2, 6, 7, 3);  // +y
  face(0, 1, 5, 4);  // -y
  face(4, 5, 7, 6);  // +z
  face(0, 2, 3, 1);  // -z
}

void MeshBuilder::AddBox(const glm::vec3& centre, const glm::vec3& half, const glm::vec4& colour,
                         int joint, const glm::quat& rotation) {
  // Marks where this box starts, so the loop below leaves earlier shapes alone. The box is turned
  // about its own centre before it is moved; normals are only turned.
  const size_t first = m_Mesh.vertices.size();
  AddTaperedBox(glm::vec3(0.0f), half, 0.0f, colour, joint);
  for (size_t i = first; i < m_Mesh.vertices.size(); ++i) {
    MeshVertex& v = m_Mesh.vertices[i];
    v.position = centre + rotation * v.position;
    v.normal = rotation * v.normal;
  }
}

// The base is the centre of the lower end, and the prism rises along +y before rotation. The
// height must be positive, or the sides and caps would face inward.
void MeshBuilder::AddPrism(const glm::vec3& base, float radius, float height, int sides,
                           const glm::vec4& colour, int joint, const glm::quat& rotation) {
  sides = std::max(3, sides);
  const size_t first = m_Mesh.vertices.size();
  std::vector<glm::vec3> ring(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    // The ring runs from +x toward +z so the side faces wind outward.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    ring[static_cast<size_t>(i)] = glm::vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
  }
  const glm::vec3 up(0.0f, height, 0.0f);
  for (int i = 0; i < sides; ++i) {
    const glm::vec3& a = ring[static_cast<size_t>(i)];
    const glm::vec3& b = ring[static_cast<size_t>((i + 1) % sides)];
    const glm::vec3 q[4] = {a, a + up, b + up, b};
    AddFace(q, 4, colour, joint);
  }
  // The ring as listed faces down and serves as the bottom cap; the top needs the reverse order to
  // face up.
  std::vector<glm::vec3> top(ring.rbegin(), ring.rend());
  for (glm::vec3& p : top) p += up;
  AddFace(ring.data(), sides, colour, joint);
  AddFace(top.data(), sides, colour, joint);
  for (size_t i = first; i < m_Mesh.vertices.size(); ++i) {
    MeshVertex& v = m_Mesh.vertices[i];
    v.position = base + rotation * v.position;
    v.normal = rotation * v.normal;
  }
}

void MeshBuilder::AddSphere(const glm::vec3& centre, float radius, int detail,
                            const glm::vec4& colour, int joint) {
  struct Tri { glm::vec3 a, b, c; };
  const glm::vec3 px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
  std::vector<Tri> tris = {{py, pz, px}, {py, px, nz}, {py, nz, nx}, {py, nx, pz},
                           {ny, px, pz}, {ny, nz, px}, {ny, nx, nz}, {ny, pz, nx}};
  // Each pass splits every triangle into four: the starting 8 become 32 at detail 1 and 512 at
  // detail 3, where the clamp stops the growth.
  for (int d = 0; d < std::clamp(detail, 0, 3); ++d) {
    std::vector<Tri> next;
    next.reserve(tris.size() * 4);
    for (const Tri& t : tris) {
      // Normalising pushes the midpoints out onto the unit sphere; without it the splits would
      // stay on the starting solid's flat sides.
      glm::vec3 ab = glm::normalize(t.a + t.b), bc = glm::normalize(t.b + t.c),
                ca = glm::normalize(t.c + t.a);
      next.push_back({t.a, ab, ca});
      next.push_back({ab, t.b, bc});
      next.push_back({ca, bc, t.c});
      next.push_back({ab, bc, ca});
    }
    tris.swap(next);
  }
  for (const Tri& t : tris) {
    glm::vec3 a = centre + t.a * radius, b = centre + t.b * radius, c = centre + t.c * radius;
    // Make sure the face looks outward whatever order the split produced.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0.0f) std::swap(b, c);
    AddTriangle(a, b, c, colour, joint);
  }
}

// Faces up while x0 is below x1 and z0 below z1; reversing one pair turns it face down.
void MeshBuilder::AddGroundQuad(float x0, float z0, float x1, float z1, float y,
                                const glm::vec4& colour) {
  const glm::vec3 q[4] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
  AddFace(q, 4, colour, 0);
}

// Bounds each joint's vertices and draws that box in their commonest colour, tagged with the same
// joint number. Joints without vertices get no box, and a joint count of one or less returns an
// empty mesh.
RigMesh CoarseRigMesh(const RigMesh& mesh, int jointCount) {
  RigMesh out;
  if (jointCount <= 1) return out;
  struct Span {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    std::vector<std::pair<glm::vec4, int>> colours;
  };
  std::vector<Span> spans(static_cast<size_t>(jointCount));
  for (const MeshVertex& v : mesh.vertices) {
    const int j = static_cast<int>(v.joint + 0.5f);
    if (j < 0 || j >= jointCount) continue;
    Span& s = spans[static_cast<size_t>(j)];
    s.lo = glm::min(s.lo, v.position);
    s.hi = glm::max(s.hi, v.position);
    auto it = std::find_if(s.colours.begin(), s.colours.end(), [&](const auto& c) { return c.first == v.colour; });
    if (it == s.colours.end()) {
      s.colours.emplace_back(v.colour, 1);
    } else {
      ++it->second;
    }
  }
  MeshBuilder mb(out);
  for (int j = 0; j < jointCount; ++j) {
    const Span& s = spans[static_cast<size_t>(j)];
    if (s.colours.empty()) continue;
    // Counts are per vertex, not by area, and on a tie the colour met first wins.
    const auto most = std::max_element(s.colours.begin(), s.colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // A flat part has a zero half size on one axis, and its edge faces would be dropped as
    // degenerate, so each half size is at least 0.005.
    mb.AddBox((s.lo + s.hi) * 0.5f, glm::max((s.hi - s.lo) * 0.5f, glm::vec3(0.005f)), most->first, j);
  }
  return out;
}

}  // namespace gw::content
