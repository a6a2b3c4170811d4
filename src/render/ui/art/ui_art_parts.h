#pragma once
// Shared pieces of the interface painters: the palette of the art direction and the
// families each painter file provides.
#include "render/ui/art/paint.h"
#include "render/ui/art/ui_art.h"

#include <string>

namespace gw::render::art {

namespace palette {
inline const glm::vec4 kCharcoal = Hex(0x1e2126);
inline const glm::vec4 kPanel = Hex(0x262a31);
inline const glm::vec4 kAmber = Hex(0xe8a33d);
inline const glm::vec4 kDanger = Hex(0xd9443a);
inline const glm::vec4 kPositive = Hex(0x5fbf4a);
inline const glm::vec4 kInfo = Hex(0x4a90d9);
inline const glm::vec4 kText = Hex(0xf2efe6);
inline const glm::vec4 kGold = Hex(0xffcc33);
inline const glm::vec4 kCash = Hex(0x4fbf5a);
inline const glm::vec4 kInk = Hex(0x14161a);
inline const glm::vec4 kSteel = Hex(0x8c939c);
}  // namespace palette

// Nine-slice borders of a piece: every side `b` pixels.
void Borders(AtlasPiece& p, int b);

// Widgets, icons and HUD controls (ui_art_widgets.cpp).
bool PaintWidget(const std::string& name, const Fonts& fonts, AtlasPiece& out);
// A flat icon with a dark outline, lit from the top left, on a transparent square.
bool PaintIcon(const std::string& name, const Fonts& fonts, AtlasPiece& out);
// Weapons, items, faces (ui_art_pictures.cpp).
bool PaintPicture(const std::string& name, const Fonts& fonts, AtlasPiece& out);
// The map, previews, logos and backdrops (ui_art_scenes.cpp).
bool PaintScene(const std::string& name, const Fonts& fonts, AtlasPiece& out);

// Shapes several families share.
void PaintCoin(Canvas& c, glm::vec2 centre, float r);
void PaintCrate(Canvas& c, glm::vec2 lo, glm::vec2 hi, const glm::vec4& body, const glm::vec4& band);
void PaintGun(Canvas& c, int type, int variant, glm::vec2 lo, glm::vec2 hi);

}  // namespace gw::render::art
