#pragma once
// Dresses a map for the window: the scene files hold plain boxes (buildings,
// streets, ground, walls, the exit) and the prefabs box figures, cars and
// effects; here each gets the stage's kit piece drawn in its place, the open
// ground gets its trees, lamps and benches, the night its lamp lights, the
// minimap its flat marks and the player an arrow toward the exit. All of it
// is drawing only: no object, collider, tag or position of the game changes,
// and the headless build never runs it.
#include "content/mesh/world_kit.h"
#include "render/model/model_store.h"
#include "render/scene/render_scene.h"

#include "platform/core/game_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gw {
class World;
struct MeshData;
}  // namespace gw

namespace gw::render {

// What a mesh renderer is drawn as, decided once per mesh.
struct Dressing {
  const Model* model = nullptr;  // the kit piece, or nullptr for the object's own mesh
  bool hidden = false;           // part of a piece the kit already drew (a car's wheels)
  bool spin = false;             // a pickup: bobs and turns
  bool fallback = false;         // shipped content drawn as its plain box (counted: should be none)
  // Drawn from a model file and posed with its figure: the skinned body (on
  // the figure's Body joint), or the gun held in the figure's hand.
  const LoadedModel* figure = nullptr;
  const LoadedModel* gun = nullptr;
  std::uint8_t flags = 0;        // kItem* flags
  enum class Mark : std::uint8_t { e_NONE, e_PLAYER, e_ZOMBIE, e_PICKUP } mark = Mark::e_NONE;
  // Effects grow and fade with their age; a muzzle flash also lights its surroundings.
  enum class Effect : std::uint8_t { e_NONE, e_FLASH, e_SPARK, e_BLOOD, e_SMOKE, e_EXPLOSION, e_CLOUD, e_DUST } effect =
      Effect::e_NONE;
};

// The effect an object stands for, by the root name its prefab gives it, and
// its particles sized for a unit box (the adapter scales them with age).
Dressing::Effect EffectOfObject(const std::string& name);
content::RigMesh EffectMesh(Dressing::Effect effect);

// What a map piece's kit is built from: pieces with the same inputs get the same model.
struct MapPieceInputs {
  std::string name;
  glm::vec3 lo{0.0f}, hi{0.0f};     // the piece's mesh box
  glm::vec4 colour{1.0f};
  content::KitContext kit;
  bool alongX = false;              // a street: its direction and where others cross it
  std::vector<content::GroundRect> crossings;
  std::string Key() const;
};
// The kit for a map piece (a building, street, wall, ...); false for other names.
bool BuildMapPiece(const MapPieceInputs& in, content::RigMesh& out, bool& fades);

// The minimap's plan of a map, flat: the ground, streets, buildings, blocked
// places and the exit as seen from above.
struct MinimapPlan {
  content::GroundRect ground;
  glm::vec4 groundColour{0.18f, 0.23f, 0.16f, 1.0f};
  std::vector<content::GroundRect> roads, buildings, blocked;
  bool hasExit = false;
  glm::vec3 exit{0.0f};
};
std::unique_ptr<Model> MinimapPlanModel(const MinimapPlan& plan);
// A mark's shape: a unit quad, turned and coloured per mark.
std::unique_ptr<Model> MinimapMarkModel();
struct MinimapMark {
  Dressing::Mark mark;
  glm::vec3 position;
};
// The neighbourhood in miniature just below a minimap camera (inside its short
// cull distance): the plan and a mark for each figure and pickup, drawn by that
// camera alone.
void AddMinimapView(RenderScene& out, const RenderCamera& camera, const Model& plan, const Model& mark,
                    const std::vector<MinimapMark>& marks);

class SceneDresser {
 public:
  SceneDresser();
  ~SceneDresser();
  // At the start of every frame: a newly loaded scene is surveyed and its
  // props placed. Models of the scene before go to `retired`.
  void BeginFrame(World& world, std::vector<std::unique_ptr<Model>>& retired);
  Dressing Decide(const GameObject& object, const ::gw::MeshData& mesh);
  // The frame's additions: props, lights, the exit arrow, the minimap marks
  // and the environment of the stage by day or night.
  void Finish(RenderScene& out);
  // A mark or effect seen this frame (called by the adapter while collecting).
  void NoteMark(Dressing::Mark mark, const glm::vec3& position);
  void NoteLight(const glm::vec3& position, const glm::vec3& colour, float range);
  float Now() const { return m_fClock; }
  // Builds ahead, from its file, the kit of a scene that is not loaded yet (its
  // map pieces and its stage's props), at most `budget` models a call so the
  // frames in between stay short. When that scene arrives its first frame takes
  // them instead of building its own; a piece whose inputs turn out different is
  // built as before. Returns the models this call built, for the renderer to
  // upload ahead too; models prepared for another scene go to `retired`.
  std::vector<const Model*> Prepare(const std::string& scene, const std::string& file, bool night, int budget,
                                    std::vector<std::unique_ptr<Model>>& retired);
  // Prepared models not yet taken by the scene.
  size_t PreparedCount() const { return m_Prepared.size(); }
  // Meshes of shipped content drawn as their plain stand-in boxes, and the
  // names of their objects: the shipped game has none.
  int FallbackCount() const { return static_cast<int>(m_Fallbacks.size()); }
  const std::vector<std::string>& Fallbacks() const { return m_Fallbacks; }
  // The figure and gun models (assets/models), read when first drawn.
  ModelStore& Models() { return m_Models; }
  // Another folder of models, before the first frame (the renderer keeps copies of drawn models).
  void UseModelDir(const std::filesystem::path& dir) {
    m_Models = ModelStore(dir);
    m_nModelsRead = 0;
  }
  // The model a figure's root object is drawn from; nullptr when its file could not be read.
  const LoadedModel* FigureModel(const GameObject& root);

 private:
  struct Placed {
    const Model* model;
    glm::mat4 world;
  };
  void Survey(World& world);
  const Model* Keep(content::RigMesh mesh, bool fades);
  // A prepared model with this key, now the scene's own; nullptr when none was prepared.
  const Model* Claim(const std::string& key);
  const Model* MapPiece(const MapPieceInputs& in);
  void DropPrepared(std::vector<std::unique_ptr<Model>>& retired);
  void Plan(const std::string& scene, const std::string& file, bool night);
  const Model* PropModel(content::Prop prop, std::uint32_t variant);
  void PlaceProps();
  // A figure's body part or held gun for the window; nullptr keeps the box.
  const Model* FigurePart(const GameObject& object, const GameObject& root, const ::gw::MeshData& mesh, bool& hidden);
  // A figure's joint or gun drawn from its model file; false when the object is
  // none of those, or when its file could not be read (`missing`).
  bool FromModel(const GameObject& object, const GameObject& root, Dressing& d, bool& missing);
  void BuildMinimapLayout();

  std::string m_strScene;
  bool m_bSurveyed = false;
  GameObjectRef m_Ground, m_Player, m_Exit;
  int m_nPlayerSearch = 0;
  content::KitContext m_Kit;
  bool m_bGameMap = false;
  // The survey: rectangles on the ground in world space.
  std::vector<content::GroundRect> m_RoadsX, m_RoadsZ, m_Buildings, m_Blocked;
  content::GroundRect m_GroundRect;
  bool m_bHasGround = false;
  glm::vec3 m_vExit{0.0f}, m_vStart{0.0f};
  bool m_bHasExit = false;
  std::vector<std::unique_ptr<Model>> m_Owned;
  std::map<std::string, const Model*> m_Shared;
  std::vector<Placed> m_Props;
  std::vector<PointLight> m_StaticLights;
  const Model* m_pArrow = nullptr;
  const Model* m_pMinimapLayout = nullptr;
  const Model* m_pMark = nullptr;
  std::vector<MinimapMark> m_Marks;
  // Blood left on the ground by kills and hits: it shrinks away after a while.
  struct Decal {
    glm::vec3 position;
    float born, yaw;
  };
  std::vector<Decal> m_Decals;
  const Model* m_pDecal = nullptr;
  std::vector<PointLight> m_FrameLights;
  float m_fClock = 0.0f;
  std::vector<std::string> m_Fallbacks;
  ModelStore m_Models;
  size_t m_nModelsRead = 0;  // figure and gun files read ahead by Prepare
  // Built ahead for the scene m_strPreparedFor, by key, until the scene claims them.
  struct Planned {
    std::string key;
    std::function<content::RigMesh(bool& fades)> build;
  };
  std::string m_strPreparedFor;
  bool m_bPreparedNight = false;
  std::vector<Planned> m_Plan;
  size_t m_nPlanned = 0;
  std::map<std::string, std::unique_ptr<Model>> m_Prepared;
};

}  // namespace gw::render
