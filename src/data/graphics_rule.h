#pragma once

// The graphics rule every 3D screen runs once when it opens (title, lobby, game, ending):
// costly image effects off and a lower resolution, by the account's graphics level. The
// title screen and the game scene share one table; the lobby and the ending have their own.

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

// A level outside 0 to 4 reads as the nearest one.
GraphicsPlan GraphicsPlanFor(GraphicsScreen eScreen, int nLevel);

// Applies the plan of the account's level to the screen: turns off the named effects of
// the main camera's object (children named "Vignette", "Bloom", "AmbientOcclusion"; an
// absent one is skipped), then sets the screen to the target size, full screen, only when
// the native width and height are both larger (and sets the data manager's
// m_Resolution.bChangeResolution). The native size is the one the company logo recorded;
// a screen opened first (a scene started straight away) records it, but never once a rule
// has lowered the screen. True when the resolution was changed.
bool ApplyGraphicsOption(GraphicsScreen eScreen, World& world);

}  // namespace gw
