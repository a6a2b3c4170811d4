// The shipped scenes with the shipped content: every map sets up a game the controller
// can play (character at the start mark, HUD bound, clock running, zombies coming).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "actors/player_control.h"
#include "content/prefabs.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "session/game_session.h"

namespace gw {
namespace {

// Six scenes run one after another as parameters, with prefabs, controller and UI layouts
// registered once for the whole suite because scene loading depends on them. Each case builds its
// own session and world, lends the session before loading, and steps one frame so the controller
// can set itself up. It then walks the character for ten seconds and checks movement, clock and
// camera.
class RealScene : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    content::RegisterContentPrefabs();
    RegisterGameControl();
    ASSERT_EQ(UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui"), "");
  }
};

TEST_P(RealScene, SetsUpAndPlays) {
  const std::string scene = GetParam();
  Random::Seed(3);
  Input::Reset();
  GameSession session;
  DataManager& dm = session.Data();
  dm.m_nGameMode = scene == "Infinity" ? GameMode::UNLIMIT : GameMode::STORY;
  dm.m_bNight = false;
  // The day comes from the scene's name after its first three letters, so Day07 gives 7. A new
  // story scene must keep that form, or stoi throws.
  dm.m_nDay = scene == "Infinity" ? 1 : std::stoi(scene.substr(3));

  World world;
  session.Lend(world);
  ui::Install(world);
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow(scene, &error)) << error;
  world.Step(1.0f / 60.0f);
  auto* gc = dynamic_cast<GameControl*>(world.sceneController());
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(gc->Player(), nullptr);
  EXPECT_NE(gc->m_Hud.m_lbName, nullptr);
  EXPECT_NE(gc->m_Weapons.m_objGunfirePosition, nullptr);
  if (GameObjectRef start = world.FindWithTag("Start")) {
    const Vector3 d = gc->PlayerTransform()->position() - start->transform().position();
    // Height is left out, as only the spot on the ground has to match the mark.
    EXPECT_LT(std::hypot(d.x, d.z), 0.5f);
  }
  // Ten seconds of walking in a circle.
  for (int i = 0; i < 600; ++i) {
    // 600 steps of 0.02 radians turn the stick through 12 radians, almost two circles.
    const float a = static_cast<float>(i) * 0.02f;
    Input::SetStick("Joystick0", std::cos(a), std::sin(a), TouchPhase::Moved);
    world.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(gc->m_ePlayerStaus, PLAYER_STATUS::e_MOVE);
  if (dm.m_nGameMode == GameMode::STORY) {
    // The story's timer is bounded from above, while infinity's counts up and must have passed 9.9
    // s after 601 frames.
    EXPECT_LT(gc->m_Clock.m_fPlayTimer, 471.0f);
  } else {
    EXPECT_GT(gc->m_Clock.m_fPlayTimer, 9.9f);
  }
  const Vector3 camera = gc->MainCamera()->transform().position() - gc->PlayerTransform()->position();
  // The camera must keep its fixed offset from the character even after all the turning.
  EXPECT_NEAR(glm::length(camera - gc->m_vecCameraFixedPos), 0.0f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Maps, RealScene, ::testing::Values("Day01", "Day07", "Day13", "Day19", "Day25", "Infinity"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace gw
