/*
 * Turns the account's graphics level into a plan for one screen, then applies it. The plan comes
 * from a table per screen and says which camera effects to switch off and which resolution to use.
 * Applying it disables the camera's effect children and lowers the resolution when the recorded
 * screen size is larger than the plan's.
 */
#include "lobby/lobby_graphics.h"

#include <algorithm>

#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace gw {

GraphicsPlan GraphicsPlanFor(GraphicsScreen eScreen, int nLevel) {
  // Levels index the five-row tables, so an out-of-range value is clamped: -1 reads row 0 and 7
  // reads row 4.
  nLevel = std::clamp(nLevel, 0, 4);
  GraphicsPlan p;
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
  p = kTitleGame[nLevel];
  return p;
}

void ApplyGraphicsOption(GraphicsScreen eScreen, World& world) {
  DataManager& dm = DataManager::Instance();
  const GraphicsPlan plan = GraphicsPlanFor(eScreen, dm.GetAccount().m_nGraphics);
  GameObjectRef camera = world.FindWithTag("MainCamera");
  if (camera) {
    // Effects are only ever switched off here; a false flag leaves the child as it is.
    auto off = [&](bool bOff, const char* name) {
      if (!bOff) return;
      if (Transform* t = camera->transform().Find(name)) t->gameObject().SetActive(false);
    };
    off(plan.bVignetteOff, "Vignette");
    off(plan.bBloomOff, "Bloom");
    off(plan.bOcclusionOff, "AmbientOcclusion");
  }
  // The shadow strength of the ending's light is the ending screen's to set (bShadowOff).
  // The native size is recorded by the first screen that opens.
  if (dm.m_Resolution.nWidth <= 0 || dm.m_Resolution.nHeight <= 0) {
    // Recorded once, before any change below, so later screens compare with this size and not with
    // a lowered one: after 1920x1080 was cut to 800x480, a plan of 1024x600 still applies.
    dm.m_Resolution.nWidth = Device::ScreenWidth();
    dm.m_Resolution.nHeight = Device::ScreenHeight();
  }
  // A width of 0, as in the ending's top level, means the resolution is left alone.
  if (plan.nWidth <= 0) return;
  if (dm.m_Resolution.nWidth > plan.nWidth && dm.m_Resolution.nHeight > plan.nHeight) {
    Device::SetResolution(plan.nWidth, plan.nHeight, true);
    dm.m_Resolution.bChangeResolution = true;
  }
}

}  // namespace gw
