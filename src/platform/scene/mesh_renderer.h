#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

// Triangles in the object's own space. Normals and colours, when present, have one
// entry per vertex.
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from outside
  std::vector<Color> colors;

  // An axis-aligned box centred on `center`, with flat normals (24 vertices).
  static std::shared_ptr<MeshData> Box(const Vector3& size, const Vector3& center = Vector3(0.0f));
  std::size_t triangleCount() const { return indices.size() / 3; }
};

struct Material {
  Color color;
  std::string texture;  // texture or sprite name; empty for plain colour
};

// What the desktop renderer draws for an object: a mesh and its material. The headless
// build keeps it as data only.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const MeshData> mesh, Material material)
      : m_mesh(std::move(mesh)), m_material(std::move(material)) {}

  const std::shared_ptr<const MeshData>& mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<const MeshData> mesh) { m_mesh = std::move(mesh); }
  const Material& material() const { return m_material; }
  Material& material() { return m_material; }
  void SetMaterial(Material material) { m_material = std::move(material); }
  // Hidden renderers are not drawn (a shotgun blast hides its pellet mesh).
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

 private:
  std::shared_ptr<const MeshData> m_mesh;
  Material m_material;
  bool m_enabled = true;
};

}  // namespace gw
