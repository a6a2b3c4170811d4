/*
 * Checks how World loads, replaces and refuses scenes, and how scene names and files are looked
 * up. SetUp fills the process-wide registries with a controller class, a prefab, a scene file and
 * a scene built in code, and World then finds them by name. The test behaviours report to one
 * shared journal, from which tests read the order of Start, Update and OnDestroy. Because the
 * registries outlive a test, whatever it adds or changes beyond the fixture's own entries has to
 * be undone by the test itself.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "platform/log.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/prefab_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_registry.h"

namespace gw {
namespace {

// The registries create the behaviours below without passing a journal, so they reach it through
// this pointer. SetUp must aim it at the current fixture's journal before any scene is loaded.
std::vector<std::string>* g_journal = nullptr;

class TestSceneControl : public Behaviour {
 public:
  void Start() override { g_journal->push_back("controller.Start"); }
  void Update() override { g_journal->push_back("controller.Update"); }
};

// Entries start with the object's name, which tells apart several zombies made from the same
// prefab.
class TestZombie : public Behaviour {
 public:
  void Start() override { g_journal->push_back(gameObject().name() + ".Start"); }
  void Update() override { g_journal->push_back(gameObject().name() + ".Update"); }
  void OnDestroy() override { g_journal->push_back(gameObject().name() + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal = &journal;
    ControllerRegistry::Instance().Register<TestSceneControl>("TestSceneControl");
    // These values are the defaults that a scene file may override per object: tag "Enemy" and
    // scale 1.5.
    PrefabRegistry::Instance().Register("Test/Zombie", [](GameObject& root) {
      root.SetTag("Enemy");
      root.AddComponent<TestZombie>();
      root.transform().SetLocalScale(Vector3(1.5f));
    });
    SceneRegistry::Instance().RegisterFile("EngineTest", std::string(GW_ASSETS_DIR) + "/scenes/test/EngineTest.xml");
    SceneRegistry::Instance().RegisterBuilder("Empty", [](World& w) { w.CreateGameObject("EmptyMarker"); });
  }
  void TearDown() override {
    SceneRegistry::Instance().Unregister("EngineTest");
    SceneRegistry::Instance().Unregister("Empty");
  }
  static std::string Fixture(const std::string& name) { return std::string(GW_TEST_FIXTURES) + "/engine/" + name; }

  // Must stay ahead of world: the world is destroyed first, so behaviours that still report at
  // that point find the journal alive.
  std::vector<std::string> journal;
  World world;
};

TEST_F(SceneTest, LoadsObjectsOverridesAndController) {
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("EngineTest", &error)) << error;
  EXPECT_EQ(world.sceneName(), "EngineTest");
  GameObjectRef cam = world.Find("Main Camera");
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->tag(), "MainCamera");
  EXPECT_NEAR(cam->transform().eulerAngles().y, 270.0f, 1e-3f);
  ASSERT_NE(world.sceneController(), nullptr);
  EXPECT_EQ(&world.sceneController()->gameObject(), cam.get());

  GameObjectRef a = world.Find("Zombie_A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tag(), "Enemy");  // from the prefab
  EXPECT_NEAR(a->transform().localScale().x, 1.5f, 1e-6f);  // no override: the prefab's
  // Two zombies come from the prefab, but the scene gives one the tag "Boss" in place of "Enemy",
  // so a single enemy is left. That one also overrides the scale, 2 instead of 1.5.
  const auto enemies = world.FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 1u);
  GameObjectRef boss = world.FindWithTag("Boss");
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->name(), "Zombie");  // named after the key's last part
  EXPECT_EQ(boss->layer(), 26);
  EXPECT_NEAR(boss->transform().localScale().x, 2.0f, 1e-6f);

  GameObjectRef start = world.FindWithTag("Start");
  ASSERT_TRUE(start);
  Transform* marker = start->transform().Find("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->position().y, 1.0f, 1e-6f);
  EXPECT_FALSE(world.Find("Hidden"));

  // The first frame writes three Start entries, the controller's and two zombies', before any
  // Update. That is why the controller's Update is expected at index 3.
  world.Step(test::kDt);
  // The controller starts and updates before the scene's actors.
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "controller.Start");
  EXPECT_EQ(journal[3], "controller.Update");
}

TEST_F(SceneTest, LoadingReplacesTheOldSceneButPersistentObjectsLiveOn) {
  ASSERT_TRUE(world.LoadSceneNow("EngineTest"));
  GameObjectRef zombie = world.Find("Zombie_A");
  GameObjectRef keeper = world.CreateGameObject("Keeper");
  keeper->DontDestroyOnLoad();
  Behaviour* oldController = world.sceneController();
  ASSERT_NE(oldController, nullptr);
  // One frame lets the loaded behaviours start. Clearing the journal afterwards leaves only what
  // the scene change itself causes, the OnDestroy of the two zombies in order.
  world.Step(test::kDt);
  journal.clear();
  ASSERT_TRUE(world.LoadSceneNow("Empty"));
  EXPECT_TRUE(zombie == nullptr);
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(world.Find("EmptyMarker"));
  EXPECT_EQ(world.sceneController(), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zombie_A.OnDestroy", "Zombie.OnDestroy"}));
}

// Replacing the scene during Update would destroy the very object whose callback is running. Both
// calls therefore only record the request: LoadSceneNow returns true while the old name still
// stands, and the swap, which also destroys the requester, follows before Step returns.
TEST_F(SceneTest, SceneChangeRequestedInUpdateHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(world.LoadSceneNow("EngineTest"));
  GameObjectRef host = world.CreateGameObject("Requester");
  auto* r = host->AddComponent<test::Recorder>(&journal, "req");
  r->onUpdate = [&](test::Recorder&) {
    world.LoadScene("Empty");
    EXPECT_TRUE(world.LoadSceneNow("Empty"));  // inside a frame: deferred as well
    EXPECT_EQ(world.sceneName(), "EngineTest");
  };
  world.Step(test::kDt);
  EXPECT_EQ(world.sceneName(), "Empty");
  EXPECT_TRUE(host == nullptr);
}

struct BadScene {
  const char* file;
  const char* expected;  // "file:line: ..." fragment
};

TEST_F(SceneTest, BrokenSceneFilesNameFileAndLineAndKeepTheOldScene) {
  const BadScene cases[] = {
      {"bad_xml.xml", "bad_xml.xml:3: XML error"},
      {"bad_vector.xml", "bad_vector.xml:3: attribute 'position' must be three numbers"},
      {"unknown_prefab.xml", "unknown_prefab.xml:4: unknown prefab 'Test/DoesNotExist'"},
      {"unknown_controller.xml", "unknown_controller.xml:2: unknown controller class 'NoSuchControl'"},
      {"bad_layer.xml", "bad_layer.xml:2: attribute 'layer' must be a whole number from 0 to 31"},
      {"missing.xml", "missing.xml:0: cannot open"},
  };
  ASSERT_TRUE(world.LoadSceneNow("EngineTest"));
  const std::size_t before = world.objectCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The same name is registered again for each case and then refers to the new file. TearDown
    // does not know this name, so the test removes it at the end.
    SceneRegistry::Instance().RegisterFile("Bad", Fixture(c.file));
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow("Bad", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(world.sceneName(), "EngineTest");
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_TRUE(world.Find("Zombie_A"));
  }
  SceneRegistry::Instance().Unregister("Bad");
}

TEST_F(SceneTest, SceneNamesFromOutsideCannotReachOtherFolders) {
  SceneRegistry& reg = SceneRegistry::Instance();
  EXPECT_TRUE(SceneRegistry::IsSafeSceneName("Day01"));
  EXPECT_TRUE(SceneRegistry::IsSafeSceneName("Ending_Airport"));
  for (const char* name : {"../scenes/test/EngineTest", "test/EngineTest", "", "/etc/passwd", "a\\b"}) {
    EXPECT_FALSE(SceneRegistry::IsSafeSceneName(name)) << name;
  }
  // The directory belongs to the shared registry, so it is put back below for the tests that run
  // later.
  const std::string saved = reg.sceneDirectory();
  reg.SetSceneDirectory(std::string(GW_ASSETS_DIR) + "/scenes/test");
  EXPECT_TRUE(reg.Contains("EngineTest"));
  reg.SetSceneDirectory(std::string(GW_ASSETS_DIR) + "/scenes");
  // EngineTest.xml does exist in the test folder below this directory, so the refusal comes from
  // the slash in the name and not from a missing file.
  EXPECT_FALSE(reg.Contains("test/EngineTest"));
  EXPECT_FALSE(reg.Contains("../scenes/test/EngineTest"));
  reg.SetSceneDirectory(saved);
  std::string error;
  EXPECT_FALSE(world.LoadSceneNow("NoSuchScene", &error));
  EXPECT_NE(error.find("no scene named 'NoSuchScene'"), std::string::npos);
}

}  // namespace
}  // namespace gw
