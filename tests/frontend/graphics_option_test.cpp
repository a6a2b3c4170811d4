#include "frontend/graphics_option.h"

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "platform/device/device.h"

namespace gw {
namespace {

// The title switches the screen down only when the native size is larger on both sides
// than the level's target.
TEST(TitleGraphicsOption, LowersTheResolutionOnlyBelowTheNativeSize) {
  struct Case {
    int level, nativeW, nativeH;
    bool changed;
    int w, h;
  };
  const Case cases[] = {
      {0, 1920, 1080, true, 640, 360},   {1, 1920, 1080, true, 800, 480},
      {2, 1280, 720, true, 1024, 600},   {3, 1280, 720, true, 1024, 600},
      {4, 1280, 720, false, 1280, 720},  // equal is not larger: left alone
      {4, 1920, 1080, true, 1280, 720},  {2, 1024, 768, false, 1024, 768},
      {9, 1920, 1080, true, 1280, 720},  // out of range reads as the nearest level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " on " << c.nativeW << "x" << c.nativeH);
    Device::Reset();
    ASSERT_TRUE(Device::SetResolution(c.nativeW, c.nativeH, false));
    DataManager::Destroy();
    DataManager& dm = DataManager::Instance();
    dm.GetAccount().m_nGraphics = c.level;
    EXPECT_EQ(ApplyTitleGraphicsOption(), c.changed);
    EXPECT_EQ(dm.m_Resolution.bChangeResolution, c.changed);
    EXPECT_EQ(dm.m_Resolution.nWidth, c.nativeW) << "the native size is kept";
    EXPECT_EQ(Device::ScreenWidth(), c.w);
    EXPECT_EQ(Device::ScreenHeight(), c.h);
  }
  // A second screen compares against the native size, not the lowered one.
  DataManager::Instance().GetAccount().m_nGraphics = 0;
  EXPECT_TRUE(ApplyTitleGraphicsOption());
  EXPECT_EQ(Device::ScreenWidth(), 640);
  Device::Reset();
  DataManager::Destroy();
}

}  // namespace
}  // namespace gw
