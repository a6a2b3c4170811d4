#include "render/scene/scene_graph_adapter.h"

#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"

#include <algorithm>
#include <cstdint>

namespace gw::render {

std::unique_ptr<Model> SceneGraphAdapter::ConvertMesh(const ::gw::MeshData& src) {
  auto m = std::make_unique<Model>();
  m->key = "(engine mesh)";
  m->rig.Add("Root", -1, glm::vec3(0.0f));
  const size_t n = src.vertices.size();
  const bool hasNormals = src.normals.size() == n;
  const bool hasColours = src.colors.size() == n;
  m->mesh.vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    MeshVertex& v = m->mesh.vertices[i];
    v.position = src.vertices[i];
    v.normal = hasNormals ? src.normals[i] : glm::vec3(0.0f);
    if (hasColours) v.colour = {src.colors[i].r, src.colors[i].g, src.colors[i].b, src.colors[i].a};
  }
  // Triangles pointing past the vertices are dropped, not drawn from garbage.
  for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
    const std::uint32_t a = src.indices[t], b = src.indices[t + 1], c = src.indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    m->mesh.indices.insert(m->mesh.indices.end(), {a, b, c});
    if (!hasNormals) {
      const glm::vec3 face = glm::cross(src.vertices[b] - src.vertices[a], src.vertices[c] - src.vertices[a]);
      for (std::uint32_t k : {a, b, c}) m->mesh.vertices[k].normal += face;
    }
  }
  for (MeshVertex& v : m->mesh.vertices) {
    const float len = glm::length(v.normal);
    v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0, 1, 0);
  }
  glm::vec3 lo(0.0f), hi(0.0f);
  m->mesh.Bounds(lo, hi);
  m->boundsCentre = (lo + hi) * 0.5f;
  m->boundsRadius = std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
  m->castsShadow = hi.y - lo.y > 0.05f;
  return m;
}

std::shared_ptr<::gw::MeshData> ToEngineMesh(const Model& model) {
  auto out = std::make_shared<::gw::MeshData>();
  const std::vector<glm::vec3> rest = RestPositions(model);
  const std::vector<glm::mat4> joints = JointMatrices(model.rig, Pose{});
  out->vertices = rest;
  out->normals.reserve(rest.size());
  out->colors.reserve(rest.size());
  for (const MeshVertex& v : model.mesh.vertices) {
    const auto j = static_cast<size_t>(v.joint + 0.5f);
    const glm::mat4& m = j < joints.size() ? joints[j] : joints.front();
    out->normals.push_back(glm::normalize(glm::mat3(m) * v.normal));
    out->colors.push_back(Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a});
  }
  out->indices = model.mesh.indices;
  return out;
}

std::vector<JointPart> SplitByJoint(const Model& model) {
  std::vector<JointPart> parts(model.rig.joints.size());
  std::vector<std::vector<std::uint32_t>> remap(parts.size());
  for (size_t j = 0; j < parts.size(); ++j) {
    parts[j].name = model.rig.joints[j].name;
    parts[j].parent = model.rig.joints[j].parent;
    parts[j].localPosition = model.rig.joints[j].pivot;
    remap[j].assign(model.mesh.vertices.size(), UINT32_MAX);
  }
  // Triangles go to the joint of their first vertex: a box never spans two joints.
  for (size_t t = 0; t + 2 < model.mesh.indices.size(); t += 3) {
    const auto j = static_cast<size_t>(model.mesh.vertices[model.mesh.indices[t]].joint + 0.5f);
    if (j >= parts.size()) continue;
    if (!parts[j].mesh) parts[j].mesh = std::make_shared<::gw::MeshData>();
    ::gw::MeshData& m = *parts[j].mesh;
    for (size_t k = 0; k < 3; ++k) {
      const std::uint32_t src = model.mesh.indices[t + k];
      std::uint32_t& dst = remap[j][src];
      if (dst == UINT32_MAX) {
        const MeshVertex& v = model.mesh.vertices[src];
        dst = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back(v.position);
        m.normals.push_back(v.normal);
        m.colors.push_back(Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a});
      }
      m.indices.push_back(dst);
    }
  }
  return parts;
}

void SceneGraphAdapter::Collect(World& world, RenderScene& out) {
  for (const GameObjectRef& ref : world.AllObjects()) {
    GameObject* object = ref.get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    for (const MeshRenderer* r : object->GetComponents<MeshRenderer>()) {
      if (!r->enabled() || !r->mesh()) continue;
      const ::gw::MeshData* key = r->mesh().get();
      auto it = m_Meshes.find(key);
      // A new mesh at the address of a freed one is a different mesh.
      if (it != m_Meshes.end() && it->second.source.expired()) {
        m_Retired.push_back(std::move(it->second.model));
        m_Meshes.erase(it);
        it = m_Meshes.end();
      }
      if (it == m_Meshes.end()) it = m_Meshes.emplace(key, Entry{r->mesh(), ConvertMesh(*key)}).first;
      const Color& c = r->material().color;
      const Transform& t = object->transform();
      out.Add(it->second.model.get(), WorldMatrix(t.position(), t.rotation(), t.lossyScale()),
              glm::vec4(c.r, c.g, c.b, c.a), object->layer());
    }
  }
  for (const Camera* cam : world.cameras()) {
    if (cam == nullptr || !cam->enabled() || !cam->gameObject().activeInHierarchy()) continue;
    RenderCamera c;
    c.position = cam->gameObject().transform().position();
    c.rotation = cam->gameObject().transform().rotation();
    c.fieldOfView = cam->fieldOfView();
    c.nearClip = cam->nearClip();
    c.farClip = cam->farClip();
    for (int i = 0; i < kLayerCount; ++i) c.layerCull[static_cast<size_t>(i)] = cam->CullDistance(i);
    const ViewportRect& r = cam->rect();
    c.viewport = {r.x, r.y, r.width, r.height};
    c.orthographic = cam->orthographic();
    c.orthographicSize = cam->orthographicSize();
    c.depth = static_cast<int>(cam->depth());
    c.cullingMask = cam->cullingMask();
    // Fog belongs to the perspective view; a top-down map shows everything it keeps.
    c.fog = !c.orthographic;
    out.cameras.push_back(c);
  }
  // Now and then, let go of meshes nobody holds any more.
  if (++m_nFrame % 120 == 0) {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
      if (it->second.source.expired()) {
        m_Retired.push_back(std::move(it->second.model));
        it = m_Meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

std::vector<std::unique_ptr<Model>> SceneGraphAdapter::TakeRetired() { return std::move(m_Retired); }

}  // namespace gw::render
