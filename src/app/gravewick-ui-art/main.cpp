// gravewick-ui-art [ASSETS_DIR] — paints the interface atlas into ASSETS_DIR/ui/atlas.
#include "platform/build_info.h"
#include "render/ui/art/ui_art.h"
#include "render/ui/sprite_atlas.h"
#include "render/ui/sprite_names.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string assets = argc > 1 ? argv[1] : gw::ShippedAssetsDir();
  // A set keeps each name once and in sorted order, so adding a look that is already listed
  // changes nothing, and the pieces are painted in name order.
  std::set<std::string> names;
  std::string error;
  if (!gw::render::ShippedSpriteNames(assets, names, error)) {
    std::fprintf(stderr, "gravewick-ui-art: %s\n", error.c_str());
    return 1;
  }
  // Looks of a control in its selected (disabled) state, where the art has one.
  for (const char* n : {"ui_tab_disabled", "ui_mode_disabled", "ui_day_disabled"}) names.insert(n);
  // The font library has to be running before any TTF_OpenFont call.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "gravewick-ui-art: %s\n", TTF_GetError());
    return 1;
  }
  const std::string bold = (fs::path(GW_FONT_DIR) / "dejavu" / "DejaVuSans-Bold.ttf").string();
  gw::render::art::Fonts fonts;
  // One typeface is opened at three sizes, and the painter gets all three; if any of them is
  // missing the run stops before painting.
  fonts.bold = TTF_OpenFont(bold.c_str(), 26);
  fonts.boldLarge = TTF_OpenFont(bold.c_str(), 52);
  fonts.boldHuge = TTF_OpenFont(bold.c_str(), 96);
  if (fonts.bold == nullptr || fonts.boldLarge == nullptr || fonts.boldHuge == nullptr) {
    std::fprintf(stderr, "gravewick-ui-art: %s: %s (install fonts-dejavu-core)\n", bold.c_str(), TTF_GetError());
    return 1;
  }
  std::vector<gw::render::AtlasPiece> pieces;
  // Names without art are gathered first, so a single run lists them all. Any such name ends the
  // run before the write, leaving the existing atlas untouched.
  std::vector<std::string> unknown;
  for (const std::string& name : names) {
    gw::render::AtlasPiece piece;
    if (gw::render::art::PaintPiece(name, fonts, piece)) {
      pieces.push_back(std::move(piece));
    } else {
      unknown.push_back(name);
    }
  }
  for (const std::string& n : unknown) std::fprintf(stderr, "gravewick-ui-art: no art for sprite \"%s\"\n", n.c_str());
  if (!unknown.empty()) return 1;
  const std::string dir = (fs::path(assets) / "ui" / "atlas").string();
  if (!gw::render::SpriteAtlas::Write(dir, std::move(pieces), 2048, error)) {
    std::fprintf(stderr, "gravewick-ui-art: %s\n", error.c_str());
    return 1;
  }
  // The pieces were moved into Write, so the count comes from the names; the two agree because no
  // name was left unknown.
  std::printf("gravewick-ui-art: %zu sprites into %s\n", names.size(), dir.c_str());
  TTF_Quit();
  return 0;
}
