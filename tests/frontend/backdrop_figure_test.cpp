/*
 * Checks the decorative figures that walk in the title's background, first alone in a bare World
 * and then in the loaded Title scene. By the end of its first step a BackdropFigure has built the
 * named prefab as a child of its marker, with the prefab's behaviours disabled and its body
 * kinematic. The marker itself does the walking and carries the child along, so the tests measure
 * positions on the marker.
 */
#include "frontend/backdrop_figure.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/prefab_registry.h"

namespace gw {
namespace {

// Stands for a game actor: on the title it must never get to act.
class ActingProbe : public Behaviour {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

class BackdropFigureTest : public ::testing::Test {
 protected:
  // Puts a probe on the root and another on a child, so the test can tell whether the whole
  // hierarchy is disabled and not just its top object.
  void SetUp() override {
    PrefabRegistry::Instance().Register("Test/BackdropWalker", [](GameObject& root) {
      root.AddComponent<Rigidbody>();
      root.AddComponent<ActingProbe>();
      root.world().CreateGameObject("Body", &root.transform())->AddComponent<ActingProbe>();
    });
  }
  // The registry is a singleton that outlives the test, so the entry is taken out again.
  void TearDown() override { PrefabRegistry::Instance().Unregister("Test/BackdropWalker"); }
};

TEST_F(BackdropFigureTest, BuildsAQuietFigureThatWalksAndTurnsBack) {
  World world;
  GameObjectRef marker = world.CreateGameObject("Backdrop_Zombie01");
  marker->transform().SetEulerAngles(Vector3(0, 90, 0));  // facing +x
  // At 1 m/s with a turn after 2 m, half-second steps move the marker by exactly 0.5 m each.
  auto* figure = marker->AddComponent<BackdropFigure>("Test/BackdropWalker", "", 1.0f, 2.0f);
  world.Step(0.5f);
  ASSERT_TRUE(figure->HasFigure());
  Transform* walker = marker->transform().Find("BackdropWalker");
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(walker->gameObject().GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(walker->gameObject().GetComponent<ActingProbe>()->enabled());
  EXPECT_FALSE(walker->Find("Body")->gameObject().GetComponent<ActingProbe>()->enabled());

  EXPECT_NEAR(marker->transform().position().x, 0.5f, 1e-4);
  world.Step(0.5f);
  world.Step(0.5f);
  world.Step(0.5f);  // two metres: it turns round
  EXPECT_NEAR(marker->transform().position().x, 2.0f, 1e-4);
  // The walk heads back from the far end: 2.0 - 0.5 = 1.5.
  world.Step(0.5f);
  EXPECT_NEAR(marker->transform().position().x, 1.5f, 1e-4);
  // Counts calls over all five steps, so a probe that ran even once before being disabled would
  // show here.
  EXPECT_EQ(walker->gameObject().GetComponent<ActingProbe>()->updates, 0);
}

TEST_F(BackdropFigureTest, AnUnknownPrefabLeavesTheMarkerEmpty) {
  World world;
  GameObjectRef marker = world.CreateGameObject("Backdrop_Tank");
  auto* figure = marker->AddComponent<BackdropFigure>("Monster/NotBuiltYet", "Zombie_Walk", 1.0f, 2.0f);
  world.Step(0.5f);
  EXPECT_FALSE(figure->HasFigure());
  EXPECT_TRUE(marker->transform().children().empty());
  // An unrotated marker faces +z, so a walk without a figure would have shown as 0.5 here.
  EXPECT_NEAR(marker->transform().position().z, 0.0f, 1e-6);
}

}  // namespace
}  // namespace gw

#include "content/prefabs.h"
#include "frontend_fixture.h"

namespace gw::test {
namespace {

class TitleBackdropTest : public FrontendTest {
 protected:
  void Prepare() override { content::RegisterContentPrefabs(); }
};

// With the game's own zombies available, the title's street fills with them, and they
// stay on their walk instead of hunting a player that is not there.
TEST_F(TitleBackdropTest, TheTitleStreetShowsWalkingZombies) {
  LoadScene("Title");
  const Json before = Send({{"cmd", "find"}, {"name", "Backdrop_Zombie01"}});
  ASSERT_EQ(before["objects"].size(), 1u) << before.dump();
  GameObjectRef marker = m_Session->world().Find("Backdrop_Zombie01");
  ASSERT_TRUE(marker);
  // Must hold before children()[0] is read below, hence an ASSERT.
  ASSERT_EQ(marker->transform().children().size(), 1u);
  const Vector3 start = marker->transform().position();
  Step(120);
  const Vector3 now = marker->transform().position();
  EXPECT_NEAR(now.x - start.x, 0.5f * 2.0f, 0.05f);  // 0.5 m/s towards +x for two seconds
  EXPECT_NEAR(now.z, start.z, 1e-3);
  EXPECT_NEAR(marker->transform().children()[0]->localPosition().x, 0.0f, 1e-3) << "the figure stays on its marker";
  EXPECT_EQ(SceneName(), "Title");
}

}  // namespace
}  // namespace gw::test
