#include "data/graphics_rule.h"

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "session/game_session.h"

namespace gw {
namespace {

class GraphicsRule : public ::testing::Test {
 protected:
  void SetUp() override { Start(1920, 1080, 4); }
  void TearDown() override {
    Device::Reset();
  }
  // A fresh process on a screen of this size, no screen opened yet.
  DataManager& Start(int nativeW, int nativeH, int level) {
    Device::Reset();
    EXPECT_TRUE(Device::SetResolution(nativeW, nativeH, false));
    m_pSession = std::make_unique<GameSession>();
    m_pSession->Lend(world_);
    DataManager& dm = m_pSession->Data();
    dm.GetAccount().m_nGraphics = level;
    return dm;
  }
  std::unique_ptr<GameSession> m_pSession;
  World world_;
};

// A screen switches down only when the native size is larger on both sides than the
// level's target.
TEST_F(GraphicsRule, LowersTheResolutionOnlyBelowTheNativeSize) {
  struct Case {
    GraphicsScreen screen;
    int level, nativeW, nativeH;
    bool changed;
    int w, h;
  };
  const Case cases[] = {
      {GraphicsScreen::e_Title, 0, 1920, 1080, true, 640, 360},
      {GraphicsScreen::e_Title, 1, 1920, 1080, true, 800, 480},
      {GraphicsScreen::e_Title, 2, 1280, 720, true, 1024, 600},
      {GraphicsScreen::e_Title, 4, 1280, 720, false, 1280, 720},  // equal is not larger: left alone
      {GraphicsScreen::e_Title, 2, 1024, 768, false, 1024, 768},
      {GraphicsScreen::e_Title, 9, 1920, 1080, true, 1280, 720},  // out of range reads as the nearest level
      // A game scene opened first (started straight away) measures the native size itself.
      {GraphicsScreen::e_Game, 0, 1920, 1080, true, 640, 360},
      {GraphicsScreen::e_Lobby, 0, 1920, 1080, true, 800, 480},
      {GraphicsScreen::e_Ending, 4, 1920, 1080, false, 1920, 1080},  // the ending's top level keeps the size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << static_cast<int>(c.screen) << " level " << c.level << " on "
                                      << c.nativeW << "x" << c.nativeH);
    DataManager& dm = Start(c.nativeW, c.nativeH, c.level);
    EXPECT_EQ(ApplyGraphicsOption(c.screen, world_), c.changed);
    EXPECT_EQ(dm.m_Resolution.bChangeResolution, c.changed);
    EXPECT_EQ(dm.m_Resolution.nWidth, c.nativeW) << "the native size is kept";
    EXPECT_EQ(Device::ScreenWidth(), c.w);
    EXPECT_EQ(Device::ScreenHeight(), c.h);
  }
}

// Every later screen compares against the native size, not the lowered one, and a
// lowered screen is never taken for the native size.
TEST_F(GraphicsRule, LaterScreensCompareAgainstTheNativeSize) {
  DataManager& dm = Start(1920, 1080, 0);
  ASSERT_TRUE(ApplyGraphicsOption(GraphicsScreen::e_Title, world_));
  ASSERT_EQ(Device::ScreenWidth(), 640);
  dm.GetAccount().m_nGraphics = 2;
  EXPECT_TRUE(ApplyGraphicsOption(GraphicsScreen::e_Lobby, world_));
  EXPECT_EQ(Device::ScreenWidth(), 1024);

  // The native size lost (a tool cleared it) after a rule lowered the screen: the lowered
  // size is not recorded as native, and the screen stays as it is.
  dm.m_Resolution.nWidth = 0;
  dm.m_Resolution.nHeight = 0;
  EXPECT_FALSE(ApplyGraphicsOption(GraphicsScreen::e_Game, world_));
  EXPECT_EQ(dm.m_Resolution.nWidth, 0);
  EXPECT_EQ(Device::ScreenWidth(), 1024);
}

}  // namespace
}  // namespace gw
