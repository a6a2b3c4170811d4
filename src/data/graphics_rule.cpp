/*
 * Looks up effect switches and a target size by screen and level, then applies them to the main
 * camera's children and to the device screen. The native size in the data manager is shared by
 * successive calls: one that finds it unset records it, and bChangeResolution stops later calls
 * from recording a lowered size in its place.
 */
#include "data/graphics_rule.h"

#include <algorithm>

#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace gw {

GraphicsPlan GraphicsPlanFor(GraphicsScreen eScreen, int nLevel) {
  // Bounds the index for the three five-row tables below: a stored level of 7 picks row 4, and -1
  // picks row 0.
  nLevel = std::clamp(nLevel, 0, 4);
  if (eScreen == GraphicsScreen::e_Ending) {
    static const GraphicsPlan kEnding[5] = {{true, true, true, true, 640, 360},
                                            {true, true, false, false, 800, 480},
                                            {false, true, true, false, 1024, 600},
                                            {false, false, true, false, 1280, 720},
                                            {false, false, false, false, 0, 0}};
    return kEnding[nLevel];
  }
  if (eScreen == GraphicsScreen::e_Lobby) {
    static const GraphicsPlan kLobby[5] = {{true, true, true, false, 800, 480},
                                           {false, true, true, false, 800, 480},
                                           {false, true, true, false, 1024, 600},
                                           {false, false, true, false, 1024, 600},
                                           {false, false, false, false, 1280, 720}};
    return kLobby[nLevel];
  }
  static const GraphicsPlan kTitleGame[5] = {{true, true, true, false, 640, 360},
                                             {false, true, true, false, 800, 480},
                                             {false, true, true, false, 1024, 600},
                                             {false, false, true, false, 1024, 600},
                                             {false, false, false, false, 1280, 720}};
  return kTitleGame[nLevel];
}

bool ApplyGraphicsOption(GraphicsScreen eScreen, World& world) {
  DataManager& dm = DataOf(world);
  const GraphicsPlan plan = GraphicsPlanFor(eScreen, dm.GetAccount().m_nGraphics);
  if (GameObjectRef camera = world.FindWithTag("MainCamera")) {
    // Works one way only: a false flag leaves the child as it is, so a call with a higher level
    // does not bring back an effect that an earlier call switched off.
    auto off = [&](bool bOff, const char* name) {
      if (!bOff) return;
      if (Transform* t = camera->transform().Find(name)) t->gameObject().SetActive(false);
    };
    off(plan.bVignetteOff, "Vignette");
    off(plan.bBloomOff, "Bloom");
    off(plan.bOcclusionOff, "AmbientOcclusion");
  }
  // The shadow strength of the ending's light is the ending screen's to set (bShadowOff).
  // Once a rule has lowered the screen its size is no longer the native one.
  Resolution& native = dm.m_Resolution;
  if ((native.nWidth <= 0 || native.nHeight <= 0) && !native.bChangeResolution) {
    native.nWidth = Device::ScreenWidth();
    native.nHeight = Device::ScreenHeight();
  }
  // The ending's level 4 row has width 0. Returning here, after the block above, means the native
  // size is still recorded when nothing is resized.
  if (plan.nWidth <= 0) return false;
  // Compares with the native size, not the current one, so a 1920x1080 device lowered to 640x360
  // by one screen can go up to 800x480 on the next. Both sides must be strictly larger: 1280x600
  // is left alone by a 1024x600 plan.
  if (native.nWidth > plan.nWidth && native.nHeight > plan.nHeight) {
    Device::SetResolution(plan.nWidth, plan.nHeight, true);
    native.bChangeResolution = true;
    return true;
  }
  return false;
}

}  // namespace gw
