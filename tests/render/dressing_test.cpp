// The window draws every piece of shipped content from its kit: a map's boxes,
// the figures, guns, pickups, shots and effects. Anything left as its plain
// stand-in box is counted by the dressing, and the shipped game counts none.
#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"
#include "platform/scene/scene_registry.h"
#include "render/scene/scene_graph_adapter.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gw::render {
namespace {

// Stands in for the game controller: only what is drawn matters here.
class DressingTestController : public Behaviour {};

void RegisterContent() {
  content::RegisterContentPrefabs();
  if (!ControllerRegistry::Instance().Contains("GameControl")) {
    ControllerRegistry::Instance().Register<DressingTestController>("GameControl");
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += " " + n;
  return out;
}

std::vector<std::string> GameMaps() {
  std::vector<std::string> names;
  for (int day = 1; day <= 25; ++day) names.push_back((day < 10 ? "Day0" : "Day") + std::to_string(day));
  names.push_back("Infinity");
  return names;
}

TEST(Dressing, EveryMapAndEveryPrefabIsDrawnFromItsKit) {
  RegisterContent();
  // Everything the rules instantiate, placed in each map in turn.
  std::vector<std::string> keys;
  for (const std::string& k : PrefabRegistry::Instance().Keys()) {
    if (k.starts_with("Test/") || k.starts_with("UI/")) continue;
    keys.push_back(k);
  }
  ASSERT_FALSE(keys.empty());
  for (const std::string& map : GameMaps()) {
    SCOPED_TRACE(map);
    GameSession session;
    World world;
    session.Lend(world);
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(map, &error)) << error;
    for (const std::string& k : keys) {
      GameObjectRef o = world.Instantiate(k);
      ASSERT_NE(o, nullptr) << k;
      o->transform().SetPosition(Vector3(-100.0f, 0.0f, 120.0f));
    }
    SceneGraphAdapter adapter;
    RenderScene scene;
    adapter.Collect(world, scene);
    EXPECT_EQ(adapter.Dresser().FallbackCount(), 0) << "plain stand-ins:" << Joined(adapter.Dresser().Fallbacks());
    // The dressing adds the props and the exit's way-finding, and moves nothing.
    EXPECT_GT(scene.items.size(), keys.size());
  }
}

TEST(Dressing, NamesItDoesNotKnowAreCountedAsStandIns) {
  RegisterContent();
  GameSession session;
  World world;
  session.Lend(world);
  world.MakeCurrent();
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("Day01", &error)) << error;
  GameObjectRef odd = world.CreateGameObject("Unknown_Prop");
  odd->AddComponent<MeshRenderer>(MeshData::Box(Vector3(1.0f)), Material{});
  SceneGraphAdapter adapter;
  RenderScene scene;
  adapter.Collect(world, scene);
  ASSERT_EQ(adapter.Dresser().FallbackCount(), 1);
  EXPECT_EQ(adapter.Dresser().Fallbacks().front(), "Unknown_Prop");
}

bool SameModel(const Model& a, const Model& b) {
  if (a.mesh.indices != b.mesh.indices || a.mesh.vertices.size() != b.mesh.vertices.size()) return false;
  for (size_t i = 0; i < a.mesh.vertices.size(); ++i) {
    const content::MeshVertex &u = a.mesh.vertices[i], &v = b.mesh.vertices[i];
    if (u.position != v.position || u.normal != v.normal || u.colour != v.colour) return false;
  }
  return a.fadesWhenOccluding == b.fadesWhenOccluding && a.castsShadow == b.castsShadow;
}

// The Loading screen builds the next map's dressing from its file: the map's
// first frame must draw exactly what it would have built itself, and take the
// prepared pieces rather than build them again. Prepared by day, a night map
// takes none of them (its lamps and windows differ).
TEST(Dressing, AMapPreparedFromItsFileDrawsWhatItsFirstFrameWouldBuild) {
  RegisterContent();
  struct Case {
    std::string map;
    bool preparedNight, night;
  };
  std::vector<Case> cases;
  for (const std::string& map : GameMaps()) cases.push_back({map, false, false});
  cases.push_back({"Day01", true, true});
  cases.push_back({"Day01", false, true});
  GameSession session;
  DataManager& dm = session.Data();
  const bool wasNight = dm.m_bNight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map + (c.night ? " at night" : " by day") + (c.preparedNight ? ", prepared for the night" : ""));
    dm.m_bNight = c.night;
    World world;
    session.Lend(world);
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(c.map, &error)) << error;
    const auto source = SceneRegistry::Instance().Find(c.map);
    ASSERT_TRUE(source && !source->path.empty());

    SceneGraphAdapter fresh, prepared;
    const std::vector<const Model*> built = prepared.Prepare(c.map, source->path, c.preparedNight, 100000);
    ASSERT_FALSE(built.empty());
    RenderScene expected, got;
    fresh.Collect(world, expected);
    prepared.Collect(world, got);

    ASSERT_EQ(got.items.size(), expected.items.size());
    const std::set<const Model*> ahead(built.begin(), built.end());
    size_t taken = 0;
    for (size_t i = 0; i < got.items.size(); ++i) {
      const RenderItem &g = got.items[i], &e = expected.items[i];
      ASSERT_TRUE(SameModel(*g.model, *e.model)) << "item " << i;
      EXPECT_EQ(g.world, e.world) << "item " << i;
      EXPECT_EQ(g.colour, e.colour) << "item " << i;
      // The figures' and guns' models, read ahead too, are the same by day and night.
      const bool fromFile = g.model->key.starts_with("figures/") || g.model->key.starts_with("weapons/");
      if (!fromFile) taken += ahead.count(g.model);
    }
    size_t pieces = 0;
    for (const GameObjectRef& o : world.AllObjects()) {
      const std::string& n = o->name();
      if (o->transform().parent() == nullptr && (n.starts_with("Building_") || n.starts_with("Road_") || n == "Ground" || n.starts_with("Wall_"))) {
        ++pieces;
      }
    }
    if (c.preparedNight == c.night) {
      EXPECT_GE(taken, pieces) << "every building, street, wall and the ground comes prepared";
    } else {
      EXPECT_EQ(taken, 0u);
    }
  }
  dm.m_bNight = wasNight;
}

}  // namespace
}  // namespace gw::render
