#include "render/scene/scene_graph_adapter.h"

#include "actors/zombie_manager.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/ui_system.h"
#include "render/ui/ui_kit_adapter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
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

bool SceneGraphAdapter::Flashing(const GameObject& root, float now) {
  const float age = SinceHit(root, now);
  return age >= 0.0f && age < kHitFlashTime;
}

float SceneGraphAdapter::SinceHit(const GameObject& root, float now) {
  if (root.tag() != "Enemy") return -1.0f;
  HitWatch& w = m_Hits[&root];
  if (w.seenFrame != m_nFrame) {
    ::gw::ZombieManager* zombie = w.zombie.get();
    if (zombie == nullptr || &zombie->gameObject() != &root) {
      // First sight (or a new figure where a freed one was): nothing to compare with yet.
      zombie = root.GetComponentInChildren<::gw::ZombieManager>();
      w = HitWatch{zombie != nullptr ? root.ref(zombie) : Ref<::gw::ZombieManager>(), zombie != nullptr ? zombie->GetHP() : 0.0f,
                   -1.0f, m_nFrame};
    } else {
      if (zombie->GetHP() < w.hp) w.hitAt = now;
      w.hp = zombie->GetHP();
      w.seenFrame = m_nFrame;
    }
  }
  return w.hitAt >= 0.0f ? now - w.hitAt : -1.0f;
}

const SceneGraphAdapter::FramePose& SceneGraphAdapter::PoseOf(const LoadedModel& model, const Transform& humanoid) {
  FramePose& p = m_Poses[&humanoid];
  if (p.frame != m_nFrame) {
    p.frame = m_nFrame;
    p.world = WorldMatrix(humanoid.position(), humanoid.rotation(), humanoid.lossyScale());
    const GameObject* root = &humanoid.gameObject();
    while (root->transform().parent() != nullptr) root = &root->transform().parent()->gameObject();
    PoseFigure(model, humanoid, humanoid.gameObject().GetComponent<Animator>(), p.palette, p.nodes, SinceHit(*root, m_Dresser.Now()));
  }
  return p;
}

bool SceneGraphAdapter::AddFromModel(const GameObject& object, const Dressing& d, RenderScene& out, size_t& item) {
  if (d.model == nullptr) return false;
  if (d.figure != nullptr) {
    const Transform* humanoid = object.transform().parent();  // Body hangs from the figure's humanoid
    if (humanoid == nullptr) return false;
    const FramePose& p = PoseOf(*d.figure, *humanoid);
    item = out.AddPosed(d.model, p.world, p.palette, glm::vec4(1.0f), object.layer());
    return true;
  }
  // A gun: below Weapons_Root_jnt, the right arm, Body and the humanoid.
  const Transform* humanoid = object.transform().parent();
  for (int up = 0; up < 3 && humanoid != nullptr; ++up) humanoid = humanoid->parent();
  if (humanoid == nullptr) return false;
  const GameObject* root = &object;
  while (root->transform().parent() != nullptr) root = &root->transform().parent()->gameObject();
  const LoadedModel* figure = m_Dresser.FigureModel(*root);
  if (figure == nullptr || figure->hand < 0 || d.gun->grip < 0) return false;
  const FramePose& p = PoseOf(*figure, *humanoid);
  item = out.Add(d.model, p.world * p.nodes[static_cast<size_t>(figure->hand)] * d.gun->fromGrip, glm::vec4(1.0f), object.layer());
  return true;
}

namespace {

bool CoversTheFrame(const RenderCamera& c) {
  return c.viewport.x <= 0.0f && c.viewport.y <= 0.0f && c.viewport.x + c.viewport.z >= 1.0f &&
         c.viewport.y + c.viewport.w >= 1.0f;
}

}  // namespace

// A whole-frame orthographic camera over a perspective view is the interface's own camera
// (the title's): the UI renderer draws the interface, so all that camera would add is the
// world again at a pixel a unit, over a frame it cleared first (the title's street shrunk
// to a speck in the middle of a blank screen). A screen of such cameras alone (the lobby,
// its figures placed in interface units) keeps them.
void DropInterfaceCamerasOverAView(std::vector<RenderCamera>& cameras) {
  int lowestView = INT_MAX;
  for (const RenderCamera& c : cameras) {
    if (!c.orthographic && CoversTheFrame(c)) lowestView = std::min(lowestView, c.depth);
  }
  if (lowestView == INT_MAX) return;
  std::erase_if(cameras, [&](const RenderCamera& c) {
    return c.orthographic && !c.minimap && CoversTheFrame(c) && c.depth > lowestView;
  });
}

void SceneGraphAdapter::Collect(World& world, RenderScene& out) {
  m_Dresser.BeginFrame(world, m_Retired);
  const float now = m_Dresser.Now();
  for (const GameObjectRef& ref : world.AllObjects()) {
    GameObject* object = ref.get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    for (const MeshRenderer* r : object->GetComponents<MeshRenderer>()) {
      if (!r->enabled() || !r->mesh()) continue;
      const ::gw::MeshData* key = r->mesh().get();
      auto it = m_Meshes.find(key);
      // A new mesh at the address of a freed one is a different mesh.
      if (it != m_Meshes.end() && it->second.source.expired()) {
        if (it->second.model) m_Retired.push_back(std::move(it->second.model));
        m_Meshes.erase(it);
        it = m_Meshes.end();
      }
      if (it == m_Meshes.end()) {
        Entry e{r->mesh(), nullptr, m_Dresser.Decide(*object, *key), now};
        if (e.dressing.model == nullptr && !e.dressing.hidden) e.model = ConvertMesh(*key);
        it = m_Meshes.emplace(key, std::move(e)).first;
      }
      const Entry& entry = it->second;
      if (entry.dressing.hidden) continue;
      const Transform& t = object->transform();
      glm::mat4 world = WorldMatrix(t.position(), t.rotation(), t.lossyScale());
      glm::vec4 colour(1.0f);
      if (entry.dressing.model == nullptr) {
        const Color& c = r->material().color;
        colour = glm::vec4(c.r, c.g, c.b, c.a);
      }
      if (entry.dressing.effect != Dressing::Effect::e_NONE) {
        // The particles fill the effect's box, swelling over their first moments.
        glm::vec3 lo, hi;
        lo = hi = key->vertices.empty() ? glm::vec3(0.0f) : glm::vec3(key->vertices.front());
        for (const Vector3& v : key->vertices) {
          lo = glm::min(lo, glm::vec3(v));
          hi = glm::max(hi, glm::vec3(v));
        }
        const float age = now - entry.born;
        const bool flash = entry.dressing.effect == Dressing::Effect::e_FLASH || entry.dressing.effect == Dressing::Effect::e_SPARK;
        const float grow = flash ? 0.8f + 0.6f * std::min(age / 0.08f, 1.0f) : 0.45f + 0.75f * std::min(age / 0.6f, 1.0f);
        world = world * glm::translate(glm::mat4(1.0f), (lo + hi) * 0.5f) * glm::scale(glm::mat4(1.0f), (hi - lo) * grow);
        if (flash) world = world * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.5f, 0.0f));
        if (entry.dressing.effect == Dressing::Effect::e_FLASH) {
          m_Dresser.NoteLight(t.position(), glm::vec3(1.0f, 0.75f, 0.35f) * 2.0f, 7.0f);
        } else if (entry.dressing.effect == Dressing::Effect::e_EXPLOSION && age < 0.6f) {
          m_Dresser.NoteLight(t.position() + glm::vec3(0, 1.5f, 0), glm::vec3(1.0f, 0.6f, 0.25f) * 3.0f, 14.0f);
        }
      }
      if (entry.dressing.spin) {
        // Pickups bob and turn so they catch the eye.
        const float phase = now * 2.2f + t.position().x * 0.7f + t.position().z * 0.3f;
        world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.12f + 0.08f * std::sin(phase), 0.0f)) * world *
                glm::rotate(glm::mat4(1.0f), now * 1.5f, glm::vec3(0, 1, 0));
      }
      size_t i = 0;
      if (entry.dressing.figure != nullptr || entry.dressing.gun != nullptr) {
        if (!AddFromModel(*object, entry.dressing, out, i)) continue;
      } else {
        const Model* model = entry.dressing.model != nullptr ? entry.dressing.model : entry.model.get();
        i = out.Add(model, world, colour, object->layer());
      }
      out.items[i].flags = entry.dressing.flags;
      const GameObject* root = object;
      while (root->transform().parent() != nullptr) root = &root->transform().parent()->gameObject();
      if (Flashing(*root, now)) out.items[i].flags |= kItemHitFlash;
      if (entry.dressing.mark != Dressing::Mark::e_NONE) m_Dresser.NoteMark(entry.dressing.mark, t.position());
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
    // The game's minimap camera looks down from under the ground: it draws the
    // minimap marks the dressing lays out for it.
    if (cam->gameObject().name() == "MiniMapCamera") {
      c.minimap = true;
      c.fog = false;
      c.background = glm::vec4(0.12f, 0.14f, 0.16f, 1.0f);
      // On a wider or taller screen its frame keeps to its corner; the view goes with it.
      if (const ui::SpareRoom room = ui::GetSpareRoom(world); room.x > 0.0f || room.y > 0.0f) {
        if (const Widget* frame = ui::FindWidget(world, "spr_InGameMap")) {
          c.viewport = AnchoredViewport(c.viewport, frame->Anchor(), {room.x, room.y});
        }
      }
    }
    out.cameras.push_back(c);
  }
  DropInterfaceCamerasOverAView(out.cameras);
  m_Dresser.Finish(out);
  std::erase_if(m_Hits, [&](const auto& hit) { return hit.second.seenFrame != m_nFrame; });
  std::erase_if(m_Poses, [&](const auto& pose) { return pose.second.frame != m_nFrame; });
  // Now and then, let go of meshes nobody holds any more.
  if (++m_nFrame % 120 == 0) {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
      if (it->second.source.expired()) {
        if (it->second.model) m_Retired.push_back(std::move(it->second.model));
        it = m_Meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

std::vector<std::unique_ptr<Model>> SceneGraphAdapter::TakeRetired() { return std::move(m_Retired); }

}  // namespace gw::render
