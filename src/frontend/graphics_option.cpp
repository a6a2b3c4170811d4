/*
 * Lowers the screen to the size set for the account's graphics level, always comparing with the
 * native size kept in DataManager and not with the current one.
 */
#include "frontend/graphics_option.h"

#include "data/data_manager.h"
#include "platform/device/device.h"

namespace gw {

bool ApplyTitleGraphicsOption() {
  struct Target {
    int w;
    int h;
  };
  static constexpr Target kTargets[5] = {{640, 360}, {800, 480}, {1024, 600}, {1024, 600}, {1280, 720}};
  DataManager& dm = DataManager::Instance();
  // The native size is taken once, before any screen has lowered it.
  if (dm.m_Resolution.nWidth == 0 && dm.m_Resolution.nHeight == 0 && !dm.m_Resolution.bChangeResolution) {
    dm.m_Resolution.nWidth = Device::ScreenWidth();
    dm.m_Resolution.nHeight = Device::ScreenHeight();
  }
  int level = dm.GetAccount().m_nGraphics;
  if (level < 0) level = 0;
  if (level > 4) level = 4;
  const Target t = kTargets[level];
  // A 1920x1080 screen at level 0 goes to 640x360, while an 800x600 one at level 1 (800x480)
  // stays, since its width is not larger.
  if (dm.m_Resolution.nWidth > t.w && dm.m_Resolution.nHeight > t.h) {
    Device::SetResolution(t.w, t.h, true);
    dm.m_Resolution.bChangeResolution = true;
    return true;
  }
  return false;
}

}  // namespace gw
