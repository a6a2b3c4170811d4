#pragma once
// What each of the account's five graphics levels (0 very low … 4 very high) costs to
// draw on the desktop. The game's own rule lowers the screen resolution and turns off
// image effects; a desktop window keeps its size, so the 3D view is drawn at a share of
// the window's pixels instead and scaled up (the UI stays sharp), and the shadow map
// and the draw distance shrink, the shadows' edges harden and the two lowest levels go
// without anti-aliasing. The draw distance only ever shortens the cameras' culling, so
// nothing the rules cull is drawn.
namespace gw::render {

struct GraphicsLevelSettings {
  float renderScale = 1.0f;   // share of the window's width and height the 3D view is drawn at
  bool shadows = true;
  int shadowMapSize = 512;    // texels a side
  int shadowTaps = 4;         // shadow-map texels a lookup compares: 4 filters the edges soft, 1 leaves them hard
  float drawDistance = 1.0f;  // share of each camera's cull distances
  // Without anti-aliasing, the scaled 3D view is blended up to the window (smooth) or
  // takes each pixel from the nearest one (plain, the cheapest copy).
  bool smoothScaleUp = true;
  // Edges blended in the copy of the 3D view to the window (see PictureSettings); at
  // full scale it is the one extra pass, below it rides on the scale-up.
  bool antiAlias = true;
};

// The settings of a level; levels outside 0 to 4 are clamped.
GraphicsLevelSettings GraphicsLevelFor(int level);

}  // namespace gw::render
