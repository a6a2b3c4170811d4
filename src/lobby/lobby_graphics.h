#pragma once

// The graphics rule every 3D screen runs when it opens: costly image effects off and a
// lower resolution, by the account's graphics level. The four screens use different
// tables; the title screen and the game scene share one.

#include <string>

namespace gw {

class World;

enum class GraphicsScreen { e_Title, e_Game, e_Lobby, e_Ending };

struct GraphicsPlan {
  bool bVignetteOff = false;
  bool bBloomOff = false;
  bool bOcclusionOff = false;
  bool bShadowOff = false;  // the ending's "Directional light"
  int nWidth = 0;           // 0: resolution unchanged
  int nHeight = 0;
};

GraphicsPlan GraphicsPlanFor(GraphicsScreen eScreen, int nLevel);

// Applies the plan of the account's level to the screen: turns off the named effects of
// the main camera's object (components or children named "Vignette", "Bloom",
// "AmbientOcclusion"; an absent one is skipped), and switches resolution only when the
// native width and height are both larger than the target (then the data manager's
// m_Resolution.bChangeResolution is set).
void ApplyGraphicsOption(GraphicsScreen eScreen, World& world);

// "Very Low" … "Very High" (or Korean); "" outside 0 to 4.
std::string GraphicsLevelName(int nLevel, bool bKorean);

}  // namespace gw
