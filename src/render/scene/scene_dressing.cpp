/*
 * Replaces the plain boxes of a loaded scene with detailed models and adds props, lights, ground
 * decals and minimap marks around them. A scene can be planned from its file and built piece by
 * piece ahead of time; the survey after loading and the decision per object then claim those
 * pieces by key, or build what is not ready. Models belong to one list that is handed back when
 * the scene changes, and the caches hold bare pointers into it. In a frame, BeginFrame comes
 * first, then decisions and notes of marks and lights, and Finish last.
 */
#include "render/scene/scene_dressing.h"

#include "data/data_manager.h"
#include "platform/core/world.h"
#include "content/mesh/figure_kit.h"
#include "render/model/model_export.h"
#include "platform/math/euler.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_loader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gw::render {
namespace {

using content::GroundRect;
using content::Hex;
using content::Prop;
using content::RigMesh;
using content::Stage;

bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// An empty mesh gives a box of no size at the origin, so callers need no check of their own.
void MeshBox(const ::gw::MeshData& mesh, glm::vec3& lo, glm::vec3& hi) {
  lo = hi = mesh.vertices.empty() ? glm::vec3(0.0f) : mesh.vertices.front();
  for (const Vector3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
}

// A mesh box on the ground, in world space (turned by its yaw).
GroundRect WorldRect(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale, const glm::vec3& lo,
                     const glm::vec3& hi) {
  // The four ground corners are transformed and boxed again along the axes, so a turned box grows:
  // a square 10 a side, turned by 45 degrees, covers about 14.1 by 14.1.
  const glm::mat4 m = WorldMatrix(position, rotation, scale);
  GroundRect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 p = m * glm::vec4((i & 1) ? hi.x : lo.x, 0.0f, (i & 2) ? hi.z : lo.z, 1.0f);
    r.x0 = std::min(r.x0, p.x);
    r.x1 = std::max(r.x1, p.x);
    r.z0 = std::min(r.z0, p.z);
    r.z1 = std::max(r.z1, p.z);
  }
  return r;
}

GroundRect WorldRect(const GameObject& o, const glm::vec3& lo, const glm::vec3& hi) {
  return WorldRect(o.transform().position(), o.transform().rotation(), o.transform().lossyScale(), lo, hi);
}

// The comparisons are strict, so two streets that merely touch at an edge make no crossing.
bool Overlaps(const GroundRect& a, const GroundRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1;
}

// A repeatable number for a place: coordinates are cut to tenths, so the same spot gives the same
// look on each run. Planning and deciding both seed a map piece from its position through this,
// which is what lets their keys match.
std::uint32_t Hash(float a, float b) {
  std::uint32_t h = static_cast<std::uint32_t>(static_cast<int>(a * 10.0f)) * 73856093u ^
                    static_cast<std::uint32_t>(static_cast<int>(b * 10.0f)) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Wraps a mesh as a model with a single root joint and fills the bounds culling relies on. Flat
// pieces, no more than 0.05 high, cast no shadow, which covers ground quads, minimap marks and
// splats.
std::unique_ptr<Model> MakeModel(RigMesh mesh, bool fades) {
  auto m = std::make_unique<Model>();
  m->key = "(map kit)";
  m->rig.Add("Root", -1, glm::vec3(0.0f));
  m->mesh = std::move(mesh);
  glm::vec3 lo(0.0f), hi(0.0f);
  m->mesh.Bounds(lo, hi);
  m->boundsLo = lo;
  m->boundsHi = hi;
  m->boundsCentre = (lo + hi) * 0.5f;
  m->boundsRadius = std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
  m->castsShadow = hi.y - lo.y > 0.05f;
  m->fadesWhenOccluding = fades;
  return m;
}

// The map pieces a kit stands in for. The aeroplane and the runway only as whole
// objects: their parts are drawn by the kit of the whole.
bool IsMapPiece(const std::string& name, bool root) {
  // BuildMapPiece must know each name accepted here; one that it doesn't know would get no model
  // and would not be counted as a fallback either.
  return Starts(name, "Building_") || Starts(name, "Road_") || name == "Ground" || Starts(name, "Wall_") ||
         Starts(name, "Fence_") || name == "Exit" || ((name == "Airplane" || name == "Runway") && root) ||
         name == "Terminal" || name == "Tower";
}

// Streets run along their long side, whatever their name says.
bool RunsAlongX(const GroundRect& r) { return r.x1 - r.x0 >= r.z1 - r.z0; }

// Where the streets across a street overlap it, in its own space.
std::vector<GroundRect> Crossings(const GroundRect& self, const glm::vec3& at, const std::vector<GroundRect>& across) {
  std::vector<GroundRect> crossings;
  for (const GroundRect& other : across) {
    if (!Overlaps(self, other)) continue;
    // The overlap is clipped to this street and moved by its position. A street at x 50 that
    // covers x 0 to 100, crossed by one at x 20 to 28, gets a crossing from -30 to -22.
    crossings.push_back({std::max(self.x0, other.x0) - at.x, std::max(self.z0, other.z0) - at.z,
                         std::min(self.x1, other.x1) - at.x, std::min(self.z1, other.z1) - at.z});
  }
  return crossings;
}

// Exact float bits: a key matches only when every input is the same.
void AddKey(std::string& key, float v) {
  char buf[24];
  // Hexadecimal output loses no bits, where a rounded decimal could make two different pieces
  // share a key. The longest float takes 17 characters with its comma, so the buffer holds it.
  std::snprintf(buf, sizeof buf, "%a,", static_cast<double>(v));
  key += buf;
}

// The seed is left out because PropMesh derives it from the variant; stage and night are in
// because the kit is built with them.
std::string PropKey(Prop prop, std::uint32_t variant, const content::KitContext& kit) {
  return "prop" + std::to_string(static_cast<int>(prop)) + "/" + std::to_string(variant) + "/" +
         std::to_string(static_cast<int>(kit.stage)) + (kit.night ? "/night" : "/day");
}

std::string LandmarkKey(const content::KitContext& kit) {
  return "landmark/" + std::to_string(static_cast<int>(kit.stage)) + (kit.night ? "/night" : "/day");
}

}  // namespace

// Names the exact result of BuildMapPiece for these inputs. Any input that changes the mesh has to
// be part of the key, or a piece prepared with another value would be claimed in its place. The
// order of the crossings counts too, so the plan and the survey need to meet the streets in the
// same order for a match.
std::string MapPieceInputs::Key() const {
  std::string key = "piece/" + name + "/" + std::to_string(static_cast<int>(kit.stage)) + (kit.night ? "/n/" : "/d/") +
                    std::to_string(kit.seed) + "/";
  for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, colour.r, colour.g, colour.b, colour.a}) AddKey(key, v);
  key += alongX ? "x" : "z";
  for (const GroundRect& c : crossings) {
    for (float v : {c.x0, c.z0, c.x1, c.z1}) AddKey(key, v);
  }
  return key;
}

// Picks the kit by name and tells the caller whether the piece fades when it hides the player,
// which holds for buildings and boundary walls. An unknown name returns false and leaves the mesh
// as it was.
bool BuildMapPiece(const MapPieceInputs& in, RigMesh& out, bool& fades) {
  const std::string& name = in.name;
  const glm::vec3 &lo = in.lo, &hi = in.hi;
  fades = false;
  if (Starts(name, "Building_")) {
    content::BuildBuildingKit(out, lo, hi, in.colour, in.kit);
    fades = true;
  } else if (Starts(name, "Road_")) {
    content::BuildStreetKit(out, lo, hi, in.alongX, in.crossings, in.kit);
  } else if (name == "Ground") {
    content::BuildGroundKit(out, lo, hi, in.kit);
  } else if (Starts(name, "Wall_")) {
    content::BuildBoundaryWallKit(out, lo, hi, in.kit);
    fades = true;
  } else if (Starts(name, "Fence_")) {
    content::BuildFenceKit(out, lo, hi, in.kit);
  } else if (name == "Exit") {
    content::BuildExitKit(out, lo, hi, in.kit);
  } else if (name == "Airplane") {
    content::BuildAeroplaneKit(out, lo, hi, in.kit);
  } else if (name == "Runway") {
    content::BuildRunwayKit(out, lo, hi, in.kit);
  } else if (name == "Terminal") {
    content::BuildTerminalKit(out, lo, hi, in.kit);
  } else if (name == "Tower") {
    content::BuildTowerKit(out, lo, hi, in.kit);
  } else {
    return false;
  }
  return true;
}

SceneDresser::SceneDresser() = default;
SceneDresser::~SceneDresser() = default;

// The returned pointer stays good while the list grows, since growing moves the owning pointers
// and not the models. It ends when BeginFrame retires the list.
const Model* SceneDresser::Keep(RigMesh mesh, bool fades) {
  m_Owned.push_back(MakeModel(std::move(mesh), fades));
  return m_Owned.back().get();
}

// Moves a prepared model into the owned list, so a key can be claimed once; a second request gets
// nullptr and the caller builds its own. Callers that want to share the result put it in m_Shared.
const Model* SceneDresser::Claim(const std::string& key) {
  auto it = m_Prepared.find(key);
  if (it == m_Prepared.end()) return nullptr;
  // The model has to be moved out before the erase, which would destroy it.
  m_Owned.push_back(std::move(it->second));
  m_Prepared.erase(it);
  return m_Owned.back().get();
}

namespace {
RigMesh PropMesh(Prop prop, std::uint32_t variant, content::KitContext kit) {
  RigMesh mesh;
  // The seed depends on the variant alone, so the planned mesh and one built on demand are the
  // same. It wraps at 32 bits: variant 0 gives 0, variant 1 gives 2654435761 and variant 2 gives
  // 1013904226.
  kit.seed = variant * 2654435761u;
  content::BuildProp(mesh, prop, kit);
  return mesh;
}
}  // namespace

// Looks among the shared models first, then among the prepared ones, and builds last. The result
// is shared, so props of one kind and variant use one model however many are placed.
const Model* SceneDresser::PropModel(Prop prop, std::uint32_t variant) {
  const std::string key = PropKey(prop, variant, m_Kit);
  auto it = m_Shared.find(key);
  if (it != m_Shared.end()) return it->second;
  const Model* m = Claim(key);
  if (m == nullptr) m = Keep(PropMesh(prop, variant, m_Kit), false);
  m_Shared.emplace(key, m);
  return m;
}

// Map pieces stay out of the shared cache: their key holds a seed taken from their position, so
// another object would rarely ask for the same one. A name without a kit gives nullptr.
const Model* SceneDresser::MapPiece(const MapPieceInputs& in) {
  const std::string key = in.Key();
  if (const Model* m = Claim(key)) return m;
  RigMesh out;
  bool fades = false;
  if (!BuildMapPiece(in, out, fades)) return nullptr;
  return Keep(std::move(out), fades);
}

void SceneDresser::BeginFrame(World& world, std::vector<std::unique_ptr<Model>>& retired) {
  // The clock counts frames as sixtieths of a second, whatever time they really take. Decals age
  // by it, so a life of 14 seconds is about 840 frames.
  m_fClock += 1.0f / 60.0f;
  m_Marks.clear();
  m_FrameLights.clear();
  // A scene loaded again under its own name can't be told by the name; the surveyed ground object
  // having gone shows it.
  const bool groundGone = m_bHasGround && m_Ground.get() == nullptr;
  if (!m_bSurveyed || world.sceneName() != m_strScene || groundGone) {
    m_bSurveyed = true;
    // The models are handed to the caller and not destroyed here, so it decides when they end. The
    // shared cache, the props and the single pointers refer to these models and must be emptied in
    // the same step, or they would point at models the dresser no longer owns.
    for (auto& m : m_Owned) retired.push_back(std::move(m));
    m_Owned.clear();
    m_Shared.clear();
    m_Props.clear();
    m_StaticLights.clear();
    m_pArrow = m_pMinimapLayout = m_pMark = m_pDecal = nullptr;
    m_Decals.clear();
    m_Player = GameObjectRef();
    m_Fallbacks.clear();
    m_strScene = world.sceneName();
    // Pieces prepared for another scene will not be asked for.
    if (m_strPreparedFor != m_strScene) DropPrepared(retired);
    // What this scene does not take now goes with it at the next change.
    m_Plan.clear();
    m_nPlanned = 0;
    // With no scene noted, the next Prepare for a named scene drops the leftovers and plans
    // afresh.
    m_strPreparedFor.clear();
    Survey(world);
  }
  // The tag search is spread out while the player is missing: after each search the counter lets
  // 30 frames pass before the next. It runs down only on a game map without a known player.
  if (m_bGameMap && m_Player.get() == nullptr && m_nPlayerSearch-- <= 0) {
    m_Player = world.FindWithTag("Player");
    m_nPlayerSearch = 30;
  }
}

// Prepared models may already be known to the caller, which got their pointers from Prepare, so
// they leave through the retired list too.
void SceneDresser::DropPrepared(std::vector<std::unique_ptr<Model>>& retired) {
  for (auto& [key, model] : m_Prepared) retired.push_back(std::move(model));
  m_Prepared.clear();
  m_Plan.clear();
  m_nPlanned = 0;
  m_strPreparedFor.clear();
}

// Does at most `budget` units of work a call and returns the models it made, so a loading screen
// can spread them over frames. Calls with the same scene and night carry on where the last one
// stopped; a change of either drops what was prepared and starts a new plan.
std::vector<const Model*> SceneDresser::Prepare(const std::string& scene, const std::string& file, bool night, int budget,
                                                std::vector<std::unique_ptr<Model>>& retired) {
  if (scene != m_strPreparedFor || night != m_bPreparedNight) {
    DropPrepared(retired);
    m_strPreparedFor = scene;
    m_bPreparedNight = night;
    Plan(scene, file, night);
  }
  std::vector<const Model*> built;
  for (; budget > 0 && m_nPlanned < m_Plan.size(); --budget, ++m_nPlanned) {
    const Planned& p = m_Plan[m_nPlanned];
    // Two planned pieces can have one key. The second is skipped, though it still uses up a unit
    // of the budget.
    if (m_Prepared.count(p.key) != 0) continue;
    bool fades = false;
    RigMesh mesh = p.build(fades);
    auto& slot = m_Prepared[p.key];
    slot = MakeModel(std::move(mesh), fades);
    built.push_back(slot.get());
  }
  // The figure and gun models are read ahead too, a file a unit of what is left, so a
  // map's first zombies cost no file reads or uploads.
  const std::vector<std::string> figures = FigureModelNames(), guns = GunModelNames();
  // This counter goes through the figures and then the guns: with 5 figures, index 7 is gun 2. A
  // new plan doesn't reset it, because the model store keeps its files across scenes. A file that
  // fails is passed over and not asked for again here.
  for (; budget > 0 && m_nModelsRead < figures.size() + guns.size(); --budget, ++m_nModelsRead) {
    const LoadedModel* m = m_nModelsRead < figures.size() ? m_Models.Figure(figures[m_nModelsRead])
                                                          : m_Models.Gun(guns[m_nModelsRead - figures.size()]);
    if (m == nullptr) continue;
    for (const auto& variant : m->variants) built.push_back(variant.second.get());
  }
  return built;
}

// Works out the keys and builders of a scene's pieces from its file, before any object exists. The
// inputs must come out bit for bit as Decide will make them; a piece that differs is built again
// when it is asked for. Two passes are needed, because a street's crossings can't be known until
// the other streets have been read.
void SceneDresser::Plan(const std::string& scene, const std::string& file, bool night) {
  m_Plan.clear();
  m_nPlanned = 0;
  SceneDescription description;
  try {
    description = ParseSceneFile(file);
  } catch (const SceneError&) {
    return;  // the load itself reports it; its pieces are built when it arrives, if ever
  }
  // The file's plain boxes as the survey and Decide will see them once loaded.
  const content::KitContext kit{content::StageOfScene(scene), night, 0};
  std::vector<MapPieceInputs> pieces;
  std::vector<GroundRect> roadsX, roadsZ;
  std::vector<GroundRect> rects;
  std::vector<glm::vec3> positions;
  bool ground = false;
  for (const SceneObjectDesc& o : description.objects) {
    // Objects from prefabs and objects without a name are left to Decide. The rest are tested as
    // roots, so an aeroplane or runway in the file counts as a whole.
    if (!o.prefab.empty() || !o.name || !IsMapPiece(*o.name, true)) continue;
    const auto mesh = std::find_if(o.components.begin(), o.components.end(),
                                   [](const SceneElement& e) { return e.type == "MeshRenderer"; });
    if (mesh == o.components.end()) continue;
    MapPieceInputs in;
    in.name = *o.name;
    try {
      MeshBox(*::gw::MeshData::Box(mesh->GetVector3("size", Vector3(1.0f)), mesh->GetVector3("center", Vector3(0.0f))), in.lo,
              in.hi);
      const std::vector<float> c = mesh->GetFloats("color");
      // Alpha is set to 1 because Decide does the same with the material's colour, and the colour
      // is part of the key.
      if (c.size() == 3 || c.size() == 4) in.colour = glm::vec4(c[0], c[1], c[2], 1.0f);
    } catch (const SceneError&) {
      // A value that can't be read costs this one object its head start, not the whole plan.
      continue;
    }
    const glm::vec3 at = o.position.value_or(Vector3(0.0f));
    in.kit = kit;
    in.kit.seed = Hash(at.x, at.z);
    const GroundRect rect = WorldRect(at, EulerToQuaternion(o.rotation.value_or(Vector3(0.0f))), o.scale.value_or(Vector3(1.0f)),
                                      in.lo, in.hi);
    if (Starts(in.name, "Road_")) (RunsAlongX(rect) ? roadsX : roadsZ).push_back(rect);
    ground = ground || in.name == "Ground";
    pieces.push_back(std::move(in));
    rects.push_back(rect);
    positions.push_back(at);
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    MapPieceInputs& in = pieces[i];
    if (Starts(in.name, "Road_")) {
      // A square rectangle counts as running along x, here as in the survey, so both put it in the
      // same list.
      in.alongX = RunsAlongX(rects[i]);
      in.crossings = Crossings(rects[i], positions[i], in.alongX ? roadsZ : roadsX);
    }
    // The builder holds its own copy of the inputs: it runs in a later Prepare call, when the
    // local list is gone.
    m_Plan.push_back({in.Key(), [in](bool& fades) {
                        RigMesh out;
                        BuildMapPiece(in, out, fades);
                        return out;
                      }});
  }
  // A game map's props: every kind and variant its stage may place.
  if (!ground || roadsX.empty()) return;
  std::vector<std::pair<Prop, std::uint32_t>> props{{Prop::e_LAMP, 0u}};
  for (const auto& kinds : {content::StageStreetProps(kit.stage), content::StageGreenery(kit.stage)}) {
    for (Prop p : kinds) {
      // Three variants, as PlaceProps takes its variant modulo 3. A wider choice there needs more
      // planned here, or the extra ones are built during the survey.
      for (std::uint32_t v = 0; v < 3; ++v) props.emplace_back(p, v);
    }
  }
  for (const auto& [prop, variant] : props) {
    m_Plan.push_back({PropKey(prop, variant, kit), [prop, variant, kit](bool&) { return PropMesh(prop, variant, kit); }});
  }
  m_Plan.push_back({LandmarkKey(kit), [kit](bool&) {
                      RigMesh lm;
                      content::BuildLandmark(lm, kit);
                      return lm;
                    }});
}

// Reads the loaded world once per scene into rectangles of streets, buildings and obstacles, along
// with the start, the exit and the ground. Placing props and drawing the minimap work from these
// lists, so both wait until the loop has seen each object.
void SceneDresser::Survey(World& world) {
  m_RoadsX.clear();
  m_RoadsZ.clear();
  m_Buildings.clear();
  m_Blocked.clear();
  m_bHasGround = m_bHasExit = false;
  m_Ground = m_Exit = GameObjectRef();
  // Night comes from the world's own data manager; a bare world (a model viewer, a
  // test of the figures alone) is dressed by day.
  const DataManager* data = world.services().Find<DataManager>();
  m_Kit = content::KitContext{content::StageOfScene(m_strScene), data != nullptr && data->m_bNight, 0};
  for (const GameObjectRef& ref : world.AllObjects()) {
    const GameObject* o = ref.get();
    if (o == nullptr) continue;
    const std::string& name = o->name();
    // Read before the mesh test, since the start may be a bare marker with nothing to draw.
    if (name == "Start") m_vStart = o->transform().position();
    const MeshRenderer* r = o->GetComponent<MeshRenderer>();
    if (r == nullptr || !r->mesh()) continue;
    glm::vec3 lo, hi;
    MeshBox(*r->mesh(), lo, hi);
    const GroundRect rect = WorldRect(*o, lo, hi);
    if (Starts(name, "Road_")) {
      (RunsAlongX(rect) ? m_RoadsX : m_RoadsZ).push_back(rect);
    } else if (name == "Ground") {
      m_GroundRect = rect;
      m_bHasGround = true;
      m_Ground = ref;
    } else if (name == "Exit") {
      m_vExit = o->transform().position();
      m_bHasExit = true;
      m_Exit = ref;
    } else if (Starts(name, "Building_")) {
      m_Buildings.push_back(rect);
    } else if (Starts(name, "Wall_") || Starts(name, "Fence_") || Starts(name, "Car_") || name == "Items_AmmoBox") {
      m_Blocked.push_back(rect);
    }
  }
  m_bGameMap = m_bHasGround && !m_RoadsX.empty();
  if (m_bGameMap) {
    PlaceProps();
    BuildMinimapLayout();
    RigMesh arrow;
    content::BuildExitArrow(arrow);
    m_pArrow = Keep(std::move(arrow), false);
    // The mark is made right after the minimap's plan; Finish relies on both being there and
    // checks the plan alone.
    m_Owned.push_back(MinimapMarkModel());
    m_pMark = m_Owned.back().get();
  }
}

// Decides how one object is drawn: by a model, hidden because another model covers it, or without
// a model as a counted fallback. The tests go from special to general and the first match wins, so
// figures and effects are settled before their names are compared with map pieces. Besides
// choosing, it adds a splat for each blood effect, so a repeated call for one object adds another.
Dressing SceneDresser::Decide(const GameObject& object, const ::gw::MeshData& mesh) {
  Dressing d;
  const std::string& name = object.name();
  const GameObject* parent = object.transform().parent() != nullptr ? &object.transform().parent()->gameObject() : nullptr;
  // The root of a prefab-built figure: where its tag sits.
  const GameObject* root = &object;
  while (root->transform().parent() != nullptr) root = &root->transform().parent()->gameObject();
  // A figure's parts are known by the tag on their topmost ancestor. Each part of the player gets
  // the rim, but just the Body gives a mark, so a figure shows once on the minimap.
  if (root->tag() == "Player" || root->tag() == "Enemy") {
    const bool player = root->tag() == "Player";
    if (player) d.flags |= kItemRim;
    if (name == "Body") d.mark = player ? Dressing::Mark::e_PLAYER : Dressing::Mark::e_ZOMBIE;
    bool missing = false;
    if (FromModel(object, *root, d, missing)) return d;
    d.model = FigurePart(object, *root, mesh, d.hidden);
    // The built-in part stands in for a model file that could not be read: counted too.
    if ((d.model == nullptr || missing) && !d.hidden) {
      m_Fallbacks.push_back(missing ? root->name() + "/" + name + " (no model file)" : name);
      d.fallback = true;
    }
    return d;
  }
  const Dressing::Effect effect = EffectOfObject(name);
  if (effect != Dressing::Effect::e_NONE) {
    d.effect = effect;
    if (effect == Dressing::Effect::e_BLOOD) {
      // At most 48 splats are kept; the oldest, at the front, makes room.
      if (m_Decals.size() >= 48) m_Decals.erase(m_Decals.begin());
      const glm::vec3 p = object.transform().position();
      // The splat lies slightly above the ground so the two surfaces don't flicker through each
      // other. Its turn comes from the position, which varies splats without a random number.
      m_Decals.push_back({glm::vec3(p.x, 0.035f, p.z), m_fClock, std::fmod(p.x * 37.0f + p.z * 11.0f, 6.2832f)});
    }
    const std::string key = "effect" + std::to_string(static_cast<int>(effect));
    auto it = m_Shared.find(key);
    if (it == m_Shared.end()) it = m_Shared.emplace(key, Keep(EffectMesh(effect), false)).first;
    d.model = it->second;
    return d;
  }
  // Pieces the aeroplane and runway kits already draw.
  if (parent != nullptr && ((parent->name() == "Airplane" && parent->transform().parent() == nullptr) ||
                            (parent->name() == "Runway" && name != "Grass"))) {
    d.hidden = true;
    return d;
  }
  // The car kit is built from the body box and includes these parts; drawn as well, they would
  // show twice.
  if (parent != nullptr && Starts(parent->name(), "Car_") && (name == "Cabin" || Starts(name, "Wheel"))) {
    d.hidden = true;
    return d;
  }
  glm::vec3 lo, hi;
  MeshBox(mesh, lo, hi);
  const MeshRenderer* r = object.GetComponent<MeshRenderer>();
  const Color c = r != nullptr ? r->material().color : Color{};
  const glm::vec4 colour(c.r, c.g, c.b, 1.0f);
  content::KitContext kit = m_Kit;
  kit.seed = Hash(object.transform().position().x, object.transform().position().z);
  RigMesh out;
  if (Starts(name, "Car_")) {
    // The body box is the lower part of the car's whole box.
    const float height = (hi.y - lo.y) / 0.55f;
    // Cars with the same name, height in hundredths and alarm state share the model built for the
    // first of them. The alarm state is in the key because the kit is told of it.
    const std::string key = name + "/" + std::to_string(static_cast<int>(height * 100.0f)) +
                            (object.tag() == "AlarmVehicles" ? "/alarm" : "");
    auto it = m_Shared.find(key);
    if (it == m_Shared.end()) {
      content::BuildCarKit(out, glm::vec3(lo.x, 0.0f, lo.z), glm::vec3(hi.x, height, hi.z), name, colour,
                           object.tag() == "AlarmVehicles", kit);
      it = m_Shared.emplace(key, Keep(std::move(out), false)).first;
    }
    d.model = it->second;
    return d;
  }
  if (name == "Items_AmmoBox") {
    auto it = m_Shared.find("ammo");
    if (it == m_Shared.end()) {
      content::BuildAmmoBoxKit(out, lo, hi);
      it = m_Shared.emplace("ammo", Keep(std::move(out), false)).first;
    }
    d.model = it->second;
    d.mark = Dressing::Mark::e_PICKUP;
    return d;
  }
  // Just the root of a pickup gets the mark and the spin, so its children don't add marks of their
  // own.
  if (root->tag() == "Item" && &object == root) {
    d.mark = Dressing::Mark::e_PICKUP;
    d.spin = true;
    auto it = m_Shared.find("pickup/" + name);
    if (it == m_Shared.end()) {
      bool known = content::BuildPickupKit(out, name, lo, hi);
      if (!known && Starts(name, "Weapon_")) {
        // A dropped gun lies on its side over a glowing ring.
        content::BuildGunPart(out, name, (hi.z - lo.z) * 1.1f);
        // The gun is raised by 0.15 and moved back by 45 percent of its box's length, which brings
        // it over the ring when it was built from the grip forward.
        for (content::MeshVertex& v : out.vertices) v.position += glm::vec3(0.0f, 0.15f, -(hi.z - lo.z) * 0.45f);
        content::MeshBuilder(out).AddGroundQuad(lo.x - 0.25f, lo.z - 0.1f, hi.x + 0.25f, hi.z + 0.1f, 0.01f, Hex(0xe8a33d, content::kGlow));
        known = true;
      }
      if (!known) {
        // Nothing is cached for an unknown pickup, so each such object is counted.
        m_Fallbacks.push_back(name);
        d.fallback = true;
        return d;
      }
      it = m_Shared.emplace("pickup/" + name, Keep(std::move(out), false)).first;
    }
    d.model = it->second;
    return d;
  }
  if (Starts(name, "bullet_") || name == "Grenade") {
    auto it = m_Shared.find("shot/" + name);
    if (it == m_Shared.end()) {
      if (name == "Grenade") {
        content::BuildGrenadeKit(out, lo, hi);
      } else {
        content::BuildTracerKit(out, lo, hi, colour);
      }
      it = m_Shared.emplace("shot/" + name, Keep(std::move(out), false)).first;
    }
    d.model = it->second;
    return d;
  }
  if (IsMapPiece(name, &object == root)) {
    // These inputs form the key that may claim a planned piece. A field set here and not in Plan,
    // or the other way round, makes the keys differ and the piece is built during play.
    MapPieceInputs in;
    in.name = name;
    in.lo = lo;
    in.hi = hi;
    in.colour = colour;
    in.kit = kit;
    if (Starts(name, "Road_")) {
      const GroundRect self = WorldRect(object, lo, hi);
      in.alongX = RunsAlongX(self);
      in.crossings = Crossings(self, object.transform().position(), in.alongX ? m_RoadsZ : m_RoadsX);
    }
    d.model = MapPiece(in);
    return d;
  }
  // Anything else shipped in a map or prefab is a plain stand-in: counted.
  if (m_bGameMap || root->tag() == "Enemy" || root->tag() == "Player") {
    m_Fallbacks.push_back(name);
    d.fallback = true;
  }
  return d;
}

namespace {
// An absent object or renderer gives white, so a humanoid that lacks a part still gets usable
// colours.
glm::vec4 MaterialColour(const Transform* t) {
  const MeshRenderer* r = t != nullptr ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (r == nullptr) return glm::vec4(1.0f);
  const Color& c = r->material().color;
  return {c.r, c.g, c.b, 1.0f};
}
}  // namespace

namespace {
constexpr const char* kFigureJoints[] = {"Head", "Body", "Hips", "ArmL", "ArmR", "LegL", "LegR"};
bool IsFigureJoint(const std::string& name) {
  return std::find(std::begin(kFigureJoints), std::end(kFigureJoints), name) != std::end(kFigureJoints);
}
}  // namespace

// A model without the wanted variant counts as missing, which lets FromModel ask for that variant
// without a further check.
const LoadedModel* SceneDresser::FigureModel(const GameObject& root) {
  std::string file, variant;
  FigureModelOf(root.name(), file, variant);
  const LoadedModel* m = m_Models.Figure(file);
  return m != nullptr && m->variants.count(variant) != 0 ? m : nullptr;
}

// Returns true when the model files settle this object. False with `missing` set means a file or a
// needed node was absent, so the caller builds the part itself and counts it; false without it
// means the object is neither a joint nor a held gun.
bool SceneDresser::FromModel(const GameObject& object, const GameObject& root, Dressing& d, bool& missing) {
  const std::string& name = object.name();
  const Transform* parent = object.transform().parent();
  const bool gun = parent != nullptr && parent->gameObject().name() == "Weapons_Root_jnt";
  if (!gun && !IsFigureJoint(name)) return false;
  const LoadedModel* figure = FigureModel(root);
  const LoadedModel* held = gun && figure != nullptr ? m_Models.Gun(name) : nullptr;
  // A gun needs its figure's model too: it is held in the model's hand.
  if (figure == nullptr || (gun && (held == nullptr || held->grip < 0))) {
    missing = true;
    return false;
  }
  if (gun) {
    // Without a hand node in the figure there is no place to hold the gun, so it falls back like a
    // missing file.
    if (figure->hand < 0) {
      missing = true;
      return false;
    }
    d.gun = held;
    d.model = held->Variant("default");
  } else if (name == "Body") {
    std::string file, variant;
    FigureModelOf(root.name(), file, variant);
    d.figure = figure;
    d.model = figure->Variant(variant);
  } else {
    d.hidden = true;  // the skinned body on the Body joint draws the whole figure
  }
  return true;
}

// Builds a figure's part or its gun from kits, sized to the object's box. No model with `hidden`
// set means another part already draws it; no model without `hidden` means the part is unknown and
// the caller counts it.
const Model* SceneDresser::FigurePart(const GameObject& object, const GameObject& root, const ::gw::MeshData& mesh,
                                      bool& hidden) {
  const std::string& name = object.name();
  const Transform* parent = object.transform().parent();
  glm::vec3 lo, hi;
  MeshBox(mesh, lo, hi);
  // The builder runs on the first request for a key; later ones get the same model. So a key has
  // to name everything the builder's result depends on.
  const auto shared = [&](const std::string& key, const auto& build) {
    auto it = m_Shared.find(key);
    if (it != m_Shared.end()) return it->second;
    RigMesh out;
    build(out);
    const Model* m = Keep(std::move(out), false);
    m_Shared.emplace(key, m);
    return m;
  };
  const auto dims = [&] {
    // Sizes are cut to hundredths. A box 0.5 by 0.75 by 0.25 with its bottom at -0.5 gives
    // 50x75x25@-50.
    return std::to_string(static_cast<int>((hi.x - lo.x) * 100.0f)) + "x" + std::to_string(static_cast<int>((hi.y - lo.y) * 100.0f)) +
           "x" + std::to_string(static_cast<int>((hi.z - lo.z) * 100.0f)) + "@" + std::to_string(static_cast<int>(lo.y * 100.0f));
  };
  // Guns: drawn in the hand, muzzle along the arm, whose space they share.
  if (parent != nullptr && parent->gameObject().name() == "Weapons_Root_jnt") {
    const Transform* arm = parent->parent();
    // The arm's size if it has no mesh of its own: 0.55 long, hanging down from the shoulder.
    glm::vec3 alo(0.0f, -0.55f, 0.0f), ahi(0.0f);
    if (arm != nullptr) {
      if (const MeshRenderer* r = arm->gameObject().GetComponent<MeshRenderer>(); r != nullptr && r->mesh()) MeshBox(*r->mesh(), alo, ahi);
    }
    const float length = (hi.z - lo.z) * 2.0f;
    return shared(name + "/" + std::to_string(static_cast<int>(length * 100.0f)) + "/" + std::to_string(static_cast<int>(alo.y * 100.0f)),
                  [&](RigMesh& out) {
                    content::BuildGunPart(out, name, length);
                    // A quarter turn about x takes +z to -y, so a gun built along z points down
                    // the arm. The hand sits 0.1 above the arm's lower end: at -0.45 for the
                    // default arm. Normals turn with the positions, or the light would fall on the
                    // wrong sides.
                    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                    const glm::vec3 hand(0.0f, alo.y + 0.1f, 0.06f);
                    for (content::MeshVertex& v : out.vertices) {
                      v.position = hand + turn * v.position;
                      v.normal = turn * v.normal;
                    }
                  });
  }
  if (parent != nullptr && parent->parent() != nullptr && parent->parent()->gameObject().name() == "Weapons_Root_jnt") {
    hidden = true;  // a gun's barrel and grip boxes: the gun part has them
    return nullptr;
  }
  if (!IsFigureJoint(name)) return nullptr;
  // The humanoid's own root holds Hips, Body and the legs; Body holds the head and arms.
  const Transform* humanoid = (name == "Head" || name == "ArmL" || name == "ArmR") && parent != nullptr ? parent->parent() : parent;
  if (humanoid == nullptr) return nullptr;
  content::FigureColours colours;
  colours.skin = MaterialColour(humanoid->Find("Body/Head"));
  colours.shirt = MaterialColour(humanoid->Find("Body"));
  colours.trousers = MaterialColour(humanoid->Find("Hips"));
  // Zombie colour variants share a model but not a shirt: the key carries the colour.
  const glm::vec4 sc = colours.shirt;
  // The root's name is in the key because the part's builder is given it, and the box because the
  // part is fitted to it.
  const std::string key = root.name() + "/" + name + "/" + dims() + "/" + std::to_string(static_cast<int>(sc.r * 255.0f)) + "," +
                          std::to_string(static_cast<int>(sc.g * 255.0f)) + "," + std::to_string(static_cast<int>(sc.b * 255.0f));
  return shared(key, [&](RigMesh& out) { content::BuildFigurePart(out, root.name(), name, lo, hi, colours); });
}

// Places lamps and street props along the kerbs, then the landmark, then greenery around it. Each
// choice comes from hashed positions, so a map looks the same each time it is loaded. The order
// matters for the last two: the landmark takes the best spot and the greenery keeps clear of it.
void SceneDresser::PlaceProps() {
  // Says whether a spot is open for greenery or the landmark. Besides streets and solids it keeps
  // 4 units around the start and 5 around the exit clear, so nothing planted there hides them.
  const auto free = [&](float x, float z, float roadMargin, float solidMargin) {
    if (!m_GroundRect.Contains(x, z, -1.5f)) return false;
    for (const auto* list : {&m_RoadsX, &m_RoadsZ}) {
      for (const GroundRect& r : *list) {
        if (r.Contains(x, z, roadMargin)) return false;
      }
    }
    for (const GroundRect& r : m_Buildings) {
      if (r.Contains(x, z, solidMargin)) return false;
    }
    for (const GroundRect& r : m_Blocked) {
      if (r.Contains(x, z, solidMargin)) return false;
    }
    const glm::vec2 p(x, z);
    if (glm::length(p - glm::vec2(m_vStart.x, m_vStart.z)) < 4.0f) return false;
    if (m_bHasExit && glm::length(p - glm::vec2(m_vExit.x, m_vExit.z)) < 5.0f) return false;
    return true;
  };
  const auto place = [&](const Model* m, float x, float z, float yaw) {
    m_Props.push_back({m, WorldMatrix(glm::vec3(x, 0.0f, z), glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)))});
  };
  // Lamps along the kerbs, turned over the street; the night lights them.
  const std::vector<Prop> street = content::StageStreetProps(m_Kit.stage);
  const auto onCrossing = [&](float x, float z) {
    int n = 0;
    for (const auto* list : {&m_RoadsX, &m_RoadsZ}) {
      for (const GroundRect& r : *list) n += r.Contains(x, z, 1.5f) ? 1 : 0;
    }
    // A place at the kerb already lies in its own street, so a second hit means that another
    // street passes there.
    return n > 1;
  };
  const auto nearSolid = [&](float x, float z) {
    for (const GroundRect& r : m_Blocked) {
      if (r.Contains(x, z, 1.2f)) return true;
    }
    return glm::length(glm::vec2(x, z) - glm::vec2(m_vStart.x, m_vStart.z)) < 3.0f;
  };
  for (int axis = 0; axis < 2; ++axis) {
    for (const GroundRect& r : axis == 0 ? m_RoadsX : m_RoadsZ) {
      // One loop serves both directions: a runs along the street and b across it, and they are
      // swapped back to x and z below.
      const float a0 = axis == 0 ? r.x0 : r.z0, a1 = axis == 0 ? r.x1 : r.z1;
      const float b0 = axis == 0 ? r.z0 : r.x0, b1 = axis == 0 ? r.z1 : r.x1;
      int n = 0;
      // Places start 6 units in, 7 apart, and stop 3 short of the end. They alternate lamp and
      // prop and change sides after each pair. A street from 0 to 40 has 6, 13, 20, 27 and 34:
      // lamp and prop on one side, lamp and prop on the other, then a lamp on the first. A skipped
      // place still counts, so the rhythm holds.
      for (float a = a0 + 6.0f; a < a1 - 3.0f; a += 7.0f, ++n) {
        const bool left = (n / 2) % 2 == 0;
        const float b = left ? b0 + 0.5f : b1 - 0.5f;
        const float x = axis == 0 ? a : b, z = axis == 0 ? b : a;
        if (onCrossing(x, z) || nearSolid(x, z)) continue;
        if (n % 2 == 0) {
          // The lamp arm reaches +x in its own space: turn it over the street.
          const float yaw = axis == 0 ? (left ? 270.0f : 90.0f) : (left ? 0.0f : 180.0f);
          place(PropModel(Prop::e_LAMP, 0), x, z, yaw);
          // The light hangs at the end of the arm, 4.2 up and 0.85 out from the post. A post at z
          // 0.5 turned by 270 degrees has its light at z 1.35.
          const glm::vec3 head = glm::vec3(x, 4.2f, z) + glm::vec3(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                                                                    glm::vec3(0.85f, 0.0f, 0.0f));
          m_StaticLights.push_back({head, glm::vec3(1.0f, 0.7f, 0.28f) * 1.3f, 10.0f});
        } else if ((Hash(x, z) & 3u) != 0) {
          const Prop p = street[Hash(z, x) % street.size()];
          place(PropModel(p, Hash(x, z) % 3u), x, z, axis == 0 ? 0.0f : 90.0f);
        }
      }
    }
  }
  // Greenery over the open ground; the landmark in the most open spot.
  const std::vector<Prop> green = content::StageGreenery(m_Kit.stage);
  std::vector<glm::vec2> spots;
  for (float x = m_GroundRect.x0 + 2.5f; x < m_GroundRect.x1 - 2.0f; x += 4.5f) {
    for (float z = m_GroundRect.z0 + 2.5f; z < m_GroundRect.z1 - 2.0f; z += 4.5f) {
      const std::uint32_t h = Hash(x, z);
      // Two bytes of the hash shift the point by up to 1.25 each way, which breaks up the grid: a
      // byte of 0 gives -1.25 and 255 gives +1.25. Points are 4.5 apart, so neighbours keep at
      // least 2 units between them.
      const float jx = x + (static_cast<float>(h & 255u) / 255.0f - 0.5f) * 2.5f;
      const float jz = z + (static_cast<float>((h >> 8) & 255u) / 255.0f - 0.5f) * 2.5f;
      if (free(jx, jz, 1.0f, 1.6f)) spots.emplace_back(jx, jz);
    }
  }
  glm::vec2 best(0.0f);
  float bestRoom = 0.0f;
  for (const glm::vec2& s : spots) {
    float room = 1e9f;
    // Rings of eight points, about 45 degrees apart, grow around the spot until one point is not
    // free, and that radius is the room. Blocked first at radius 5, a spot has room 5.
    for (float r = 1.0f; r <= 7.0f; r += 1.0f) {
      bool ok = true;
      for (int k = 0; k < 8 && ok; ++k) {
        const float a = static_cast<float>(k) * 0.785f;
        ok = free(s.x + std::cos(a) * r, s.y + std::sin(a) * r, 0.5f, 0.5f);
      }
      if (!ok) {
        room = r;
        break;
      }
    }
    if (room > bestRoom && room < 1e8f) {
      bestRoom = room;
      best = s;
    } else if (room > 1e8f) {
      bestRoom = 8.0f;
      best = s;
    }
  }
  // Room 4 means the rings up to radius 3 were free. With less than that the map goes without a
  // landmark.
  if (bestRoom >= 4.0f) {
    const Model* landmark = Claim(LandmarkKey(m_Kit));
    if (landmark == nullptr) {
      RigMesh lm;
      content::BuildLandmark(lm, m_Kit);
      landmark = Keep(std::move(lm), false);
    }
    place(landmark, best.x, best.y, 0.0f);
  }
  for (const glm::vec2& s : spots) {
    if (bestRoom >= 4.0f && glm::length(s - best) < bestRoom + 1.0f) continue;
    const std::uint32_t h = Hash(s.y, s.x);
    // Three hash values in eight leave the spot empty. Other bits choose the variant, so it isn't
    // tied to this test.
    if ((h & 7u) < 3u) continue;  // leave clearings
    place(PropModel(green[h % green.size()], (h >> 4) % 3u), s.x, s.y, static_cast<float>(h % 360u));
  }
  if (m_bHasExit) m_StaticLights.push_back({m_vExit + glm::vec3(0, 3.0f, 0), glm::vec3(1.0f, 0.7f, 0.3f) * 2.0f, 12.0f});
}

// The layers lie at slightly different heights so that they cover each other in a fixed order:
// ground, roads, obstacles, buildings, exit. The marks added later are lifted above the highest of
// them.
std::unique_ptr<Model> MinimapPlanModel(const MinimapPlan& plan) {
  RigMesh mesh;
  content::MeshBuilder mb(mesh);
  mb.AddGroundQuad(plan.ground.x0, plan.ground.z0, plan.ground.x1, plan.ground.z1, 0.0f, plan.groundColour);
  for (const GroundRect& r : plan.roads) mb.AddGroundQuad(r.x0, r.z0, r.x1, r.z1, 0.01f, Hex(0x6a6e74));
  for (const GroundRect& r : plan.buildings) mb.AddGroundQuad(r.x0, r.z0, r.x1, r.z1, 0.02f, Hex(0xc8c0b0));
  for (const GroundRect& r : plan.blocked) mb.AddGroundQuad(r.x0, r.z0, r.x1, r.z1, 0.015f, Hex(0x8a8578));
  if (plan.hasExit) {
    mb.AddGroundQuad(plan.exit.x - 4.0f, plan.exit.z - 4.0f, plan.exit.x + 4.0f, plan.exit.z + 4.0f, 0.03f, Hex(0xe8a33d));
  }
  return MakeModel(std::move(mesh), false);
}

// A white square one unit wide: the item's matrix and colour give each mark its size and tint.
std::unique_ptr<Model> MinimapMarkModel() {
  RigMesh mark;
  content::MeshBuilder(mark).AddGroundQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, glm::vec4(1.0f));
  return MakeModel(std::move(mark), false);
}

// Draws the map as a small flat model 6 units below the minimap camera, which needs to look down
// on it. Plan and marks go through the same matrix, so they stay in line with each other.
void AddMinimapView(RenderScene& out, const RenderCamera& camera, const Model& plan, const Model& markModel,
                    const std::vector<MinimapMark>& marks) {
  // About 40 units around the player fill the view.
  const float depth = 6.0f;
  const float halfView =
      camera.orthographic ? camera.orthographicSize : depth * std::tan(glm::radians(camera.fieldOfView * 0.5f));
  // A perspective camera of 60 degrees sees about 3.46 units to each side at depth 6, so the map
  // is shrunk to about 0.087 of its size.
  const float scale = halfView / 40.0f;
  const glm::vec3 c = camera.position;
  // Read from the right: the camera's ground position is moved to the origin, the map is shrunk
  // about it and then put under the camera. Height isn't scaled, so the layers keep their
  // distances.
  const glm::mat4 shrink = glm::translate(glm::mat4(1.0f), glm::vec3(c.x, c.y - depth, c.z)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(scale, 1.0f, scale)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(-c.x, 0.0f, -c.z));
  const auto add = [&](const Model* m, const glm::mat4& world, const glm::vec4& colour) {
    const size_t i = out.Add(m, world, colour, 0);
    out.items[i].flags = kItemMinimap;
    out.items[i].castShadow = false;
  };
  add(&plan, shrink, glm::vec4(1.0f));
  for (const MinimapMark& s : marks) {
    const float size = s.mark == Dressing::Mark::e_PLAYER ? 2.6f : 1.6f;
    const float lift = s.mark == Dressing::Mark::e_PLAYER ? 0.06f : 0.05f;
    const glm::vec4 colour = s.mark == Dressing::Mark::e_PLAYER   ? glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)
                             : s.mark == Dressing::Mark::e_ZOMBIE ? glm::vec4(0.85f, 0.27f, 0.23f, 1.0f)
                                                                  : glm::vec4(1.0f, 0.8f, 0.2f, 1.0f);
    // Turned by 45 degrees, the square mark shows as a diamond. The object's own height is left
    // out, so a mark never sinks under the plan.
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(s.position.x, lift, s.position.z)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f, size));
    add(&markModel, shrink * at, colour);
  }
}

void SceneDresser::BuildMinimapLayout() {
  MinimapPlan plan;
  plan.ground = m_GroundRect;
  plan.groundColour = m_Kit.stage == Stage::e_BEACH ? Hex(0x8a7a50) : Hex(0x2e3a2a);
  plan.roads = m_RoadsX;
  plan.roads.insert(plan.roads.end(), m_RoadsZ.begin(), m_RoadsZ.end());
  plan.buildings = m_Buildings;
  plan.blocked = m_Blocked;
  plan.hasExit = m_bHasExit;
  plan.exit = m_vExit;
  m_Owned.push_back(MinimapPlanModel(plan));
  m_pMinimapLayout = m_Owned.back().get();
}

// Marks and frame lights last until the next BeginFrame, so they have to be noted again each
// frame.
void SceneDresser::NoteMark(Dressing::Mark mark, const glm::vec3& position) { m_Marks.push_back({mark, position}); }

void SceneDresser::NoteLight(const glm::vec3& position, const glm::vec3& colour, float range) {
  m_FrameLights.push_back({position, colour, range});
}

// Adds what belongs to the scene as a whole to a snapshot whose cameras are already filled in:
// their backgrounds are set here and the minimap is built around one of them. It comes after the
// frame's marks and lights are noted.
void SceneDresser::Finish(RenderScene& out) {
  // The maps, and the ending's airport, get the stage's day or night.
  if (!m_bGameMap && m_strScene != "Ending_Airport") return;
  const bool night = m_Kit.night;
  RenderEnvironment& env = out.environment;
  // Day: warm sun, sky ambient and a light haze; night: moonlight, deep blue
  // ambient, and the lamps, the exit and the muzzle flashes as lights.
  if (night) {
    env.lightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.45f));
    env.lightColour = glm::vec3(0.62f, 0.7f, 1.0f) * 0.55f;
    env.ambient = glm::vec3(0.16f, 0.2f, 0.34f);
    env.fogColour = glm::vec3(0.05f, 0.07f, 0.13f);
    env.windowGlow = 1.0f;
  } else {
    env.lightDirection = glm::normalize(glm::vec3(-0.55f, -1.0f, 0.35f));
    env.lightColour = glm::vec3(1.0f, 0.945f, 0.84f) * 0.82f;
    env.ambient = glm::vec3(0.36f, 0.4f, 0.48f);
    env.fogColour = m_Kit.stage == Stage::e_BEACH ? glm::vec3(0.72f, 0.8f, 0.86f) : glm::vec3(0.62f, 0.68f, 0.74f);
  }
  env.fogStartShare = 0.6f;
  for (RenderCamera& c : out.cameras) {
    // The background takes the fog's colour, so objects that fade out in the distance melt into
    // it.
    if (!c.minimap) c.background = glm::vec4(env.fogColour, 1.0f);
  }
  for (const Placed& p : m_Props) out.Add(p.model, p.world);
  if (!m_Decals.empty()) {
    // Built when the first splat is drawn; a scene change clears the pointer along with the model.
    if (m_pDecal == nullptr) {
      // A splat: a blot and a few drops, flat on the ground.
      RigMesh splat;
      content::MeshBuilder mb(splat);
      mb.AddGroundQuad(-0.45f, -0.35f, 0.45f, 0.35f, 0.0f, Hex(0x5a0a0c));
      mb.AddGroundQuad(-0.3f, -0.5f, 0.25f, 0.5f, 0.002f, Hex(0x6a0e10));
      for (int i = 0; i < 5; ++i) {
        // The five drops stand about 72 degrees apart and alternate between 0.7 and 0.8 from the
        // middle.
        const float a = static_cast<float>(i) * 1.26f, r = 0.7f + 0.1f * static_cast<float>(i % 2);
        mb.AddGroundQuad(std::cos(a) * r - 0.07f, std::sin(a) * r - 0.07f, std::cos(a) * r + 0.07f, std::sin(a) * r + 0.07f, 0.001f,
                         Hex(0x6a0e10));
      }
      m_pDecal = Keep(std::move(splat), false);
    }
    constexpr float kLife = 14.0f, kShrink = 3.0f;
    // Old splats go first, so the time left below is not negative.
    std::erase_if(m_Decals, [&](const Decal& d) { return m_fClock - d.born > kLife; });
    for (const Decal& d : m_Decals) {
      const float left = kLife - (m_fClock - d.born);
      // A splat starts at 0.3 of its size, is full after about 0.21 seconds and shrinks over its
      // last 3: at an age of 12.5 it has 1.5 left and half its size.
      const float size = std::min(1.0f, std::min((m_fClock - d.born) / 0.3f + 0.3f, left / kShrink));
      const size_t i = out.Add(m_pDecal, WorldMatrix(d.position, glm::angleAxis(d.yaw, glm::vec3(0, 1, 0)), glm::vec3(size, 1.0f, size)));
      out.items[i].castShadow = false;
    }
  }
  // Lamps and the exit light up at night alone; lights noted for the frame, added next, count by
  // day as well.
  if (night) {
    out.lights.insert(out.lights.end(), m_StaticLights.begin(), m_StaticLights.end());
  }
  out.lights.insert(out.lights.end(), m_FrameLights.begin(), m_FrameLights.end());
  if (const GameObject* player = m_Player.get()) {
    const glm::vec3 p = player->transform().position();
    env.hasFocus = true;
    env.focus = p;
    // An amber arrow at the player's feet points the way to the exit.
    if (m_bHasExit && m_pArrow != nullptr) {
      glm::vec3 d = m_vExit - p;
      d.y = 0.0f;
      // Within 7 units of the exit the arrow is no longer shown. The test also keeps a zero vector
      // from being normalised.
      if (glm::length(d) > 7.0f) {
        d = glm::normalize(d);
        // The angle is measured from +z towards +x, as a turn about y moves a model that points
        // along +z: an exit straight along +x gives 90 degrees.
        const float yaw = std::atan2(d.x, d.z);
        const size_t i = out.Add(m_pArrow, WorldMatrix(p + d * 1.7f + glm::vec3(0, 0.07f, 0),
                                                        glm::angleAxis(yaw, glm::vec3(0, 1, 0)), glm::vec3(1.2f)));
        out.items[i].castShadow = false;
      }
    }
  }
  for (const RenderCamera& c : out.cameras) {
    if (c.minimap && m_pMinimapLayout != nullptr) {
      AddMinimapView(out, c, *m_pMinimapLayout, *m_pMark, m_Marks);
      // The first minimap camera gets the plan and marks; they are fitted to one camera's
      // position, so a second set would overlap in the same scene.
      break;
    }
  }
}

}  // namespace gw::render
