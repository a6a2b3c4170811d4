// The window draws every piece of shipped content from its kit: a map's boxes,
// the figures, guns, pickups, shots and effects. Anything left as its plain
// stand-in box is counted by the dressing, and the shipped game counts none.
#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"
#include "render/scene/scene_graph_adapter.h"

#include <gtest/gtest.h>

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
    World world;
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
  World world;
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

}  // namespace
}  // namespace gw::render
