#pragma once
// The interface art, painted by name: panels and buttons (nine-slice), header and tab
// icons, one picture per weapon and item, faces, reward and store pictures, the HUD's
// controls and gauges, digits, the world map and the stage previews, the logos and the
// screens' backdrops. The art tool (gravewick-ui-art) paints every shipped name with it
// and packs the result into the atlas the game loads.
#include "render/ui/sprite_atlas.h"

#include <set>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace gw::render::art {

struct Fonts {
  TTF_Font* bold = nullptr;      // headings and logo letters (DejaVu Sans Bold)
  TTF_Font* boldLarge = nullptr;
  TTF_Font* boldHuge = nullptr;
};

// Paints `name`; false when the name belongs to no family this painter knows.
bool PaintPiece(const std::string& name, const Fonts& fonts, AtlasPiece& out);

}  // namespace gw::render::art
