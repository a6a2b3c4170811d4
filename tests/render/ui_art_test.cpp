// The interface art: every sprite the shipped game names has a picture of its own in
// the atlas, so the stand-in painter is never used; the atlas itself is sound.

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/build_info.h"
#include "render/ui/sprite_atlas.h"
#include "render/ui/sprite_names.h"
#include "render/ui/ui_renderer.h"

#include <filesystem>
#include <fstream>

namespace gw::render {
namespace {

// The atlas is loaded on the first call and then shared by the tests, so its pages are decoded
// once per run. After a failed load the flag stays false, so the next test to call this tries
// again and reports the error itself. The reference stays valid because the atlas is static.
const SpriteAtlas& ShippedAtlas() {
  static SpriteAtlas atlas;
  static bool loaded = false;
  if (!loaded) {
    std::string error;
    loaded = atlas.Load((std::filesystem::path(ShippedAssetsDir()) / "ui" / "atlas").string(), error);
    EXPECT_TRUE(loaded) << error;
  }
  return atlas;
}

TEST(InterfaceArt, EverySpriteTheGameNamesHasItsOwnPicture) {
  std::set<std::string> names;
  std::string error;
  ASSERT_TRUE(ShippedSpriteNames(ShippedAssetsDir(), names, error)) << error;
  // The families the rules give are all there: 29 weapons, faces, digits, previews.
  int guns = 0;
  // Each comparison adds 0 or 1. Gun_Empty has the same prefix but is left out of the count.
  for (const std::string& n : names) guns += n.starts_with("Gun_") && n != "Gun_Empty";
  EXPECT_GE(guns, 29);
  for (const char* n : {"ui_face_00", "ui_face_03", "InGame_Timer_7", "text_combo_9", "stage05_preview", "ui_gold",
                        "ui_cash", "btn_fire", "btn_reload", "InGame_HeartBeat", "worldmap_bg", "title_logo"}) {
    EXPECT_TRUE(names.contains(n)) << n;
  }
  // The count runs on for the whole process and another test here raises it on purpose, so only
  // the difference from this point means anything.
  const int before = UiRenderer::PlaceholderUses();
  std::vector<std::string> missing;
  for (const std::string& n : names) {
    bool own = false;
    // A name is looked up once for each look, so one without art can be listed three times:
    // missing counts lookups, not names.
    for (Look look : {Look::e_NORMAL, Look::e_PRESSED, Look::e_DISABLED}) {
      if (UiRenderer::Resolve(ShippedAtlas(), n, look, own) == nullptr) missing.push_back(n);
    }
  }
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " without art, first " << missing.front();
  EXPECT_EQ(UiRenderer::PlaceholderUses() - before, 0) << "the shipped game uses the stand-in painter";
}

TEST(InterfaceArt, AnUnknownNameFallsBackAndIsCounted) {
  const int before = UiRenderer::PlaceholderUses();
  // Starts as true, so that the false expected below must have been written by Resolve.
  bool own = true;
  EXPECT_EQ(UiRenderer::Resolve(ShippedAtlas(), "no_such_sprite", Look::e_NORMAL, own), nullptr);
  EXPECT_FALSE(own);
  EXPECT_EQ(UiRenderer::PlaceholderUses(), before + 1);
  const std::vector<std::string> names = UiRenderer::PlaceholderNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "no_such_sprite"), names.end());
  // A selected tab has a look of its own; a plain button is greyed instead.
  ASSERT_NE(UiRenderer::Resolve(ShippedAtlas(), "ui_tab", Look::e_DISABLED, own), nullptr);
  // A disabled tab and a disabled button both resolve to a picture. Only this flag tells a picture
  // drawn for the look from one borrowed from another look, which the caller has to grey.
  EXPECT_TRUE(own);
  ASSERT_NE(UiRenderer::Resolve(ShippedAtlas(), "btn_yes", Look::e_DISABLED, own), nullptr);
  EXPECT_FALSE(own);
}

TEST(InterfaceArt, AtlasPiecesLieOnTheirPagesAndBordersLeaveAMiddle) {
  const SpriteAtlas& atlas = ShippedAtlas();
  ASSERT_FALSE(atlas.Pages().empty());
  for (const auto& [name, s] : atlas.Sprites()) {
    const Image& page = atlas.Pages()[static_cast<size_t>(s.page)];
    EXPECT_LE(s.x + s.width, page.width) << name;
    EXPECT_LE(s.y + s.height, page.height) << name;
    // The comparison is strict so that at least one column is left to stretch: a piece 10 wide may
    // have borders of 5 and 4, but not 5 and 5.
    EXPECT_LT(s.left + s.right, s.width) << name;
    EXPECT_LT(s.top + s.bottom, s.height) << name;
    // A picture is never blank.
    int opaque = 0;
    // Every second pixel in both directions is enough of a sample. One with an alpha above 8 of
    // 255 makes the piece count as drawn.
    for (int y = s.y; y < s.y + s.height; y += 2) {
      for (int x = s.x; x < s.x + s.width; x += 2) opaque += page.Pixel(x, y)[3] > 8;
    }
    EXPECT_GT(opaque, 0) << name;
  }
}

TEST(InterfaceArt, ABadIndexLineIsNamed) {
  const auto dir = std::filesystem::temp_directory_path() / "gw-atlas-bad";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "ui_atlas.txt") << "# header\nbtn_yes 0 1 2\n";
  SpriteAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.Load(dir.string(), error));
  EXPECT_NE(error.find("ui_atlas.txt:2"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// Pages decoded ahead of time belong to the folder they came from: a load of another
// folder reads its own, and a damaged page is still reported.
TEST(InterfaceArt, PrefetchedPagesServeOnlyTheirFolder) {
  const auto root = std::filesystem::temp_directory_path() / ("gw-atlas-prefetch-" + std::to_string(::getpid()));
  const auto write = [&](const char* name, std::uint8_t shade) {
    AtlasPiece piece;
    piece.name = "spr";
    piece.image.width = piece.image.height = 4;
    // 64 bytes are 4 x 4 pixels of 4 channels, so the shade fills alpha as well as colour.
    piece.image.rgba.assign(64, shade);
    std::string error;
    EXPECT_TRUE(SpriteAtlas::Write((root / name).string(), {piece}, 16, error)) << error;
    return (root / name).string();
  };
  const std::string dark = write("dark", 10), light = write("light", 250);
  // Reads the red byte one pixel in from the piece's corner. A missing sprite gives -1, which no
  // byte can equal.
  const auto shadeOf = [](const SpriteAtlas& atlas) {
    const AtlasSprite* s = atlas.Find("spr");
    return s == nullptr ? -1 : int(atlas.Pages()[size_t(s->page)].Pixel(s->x + 1, s->y + 1)[0]);
  };
  SpriteAtlas atlas;
  std::string error;
  // Pages are prefetched from one folder and loaded from the other. If Load took them without
  // comparing folders, the shade would be 10 instead of 250.
  SpriteAtlas::Prefetch(dark);
  ASSERT_TRUE(atlas.Load(light, error)) << error;
  EXPECT_EQ(shadeOf(atlas), 250);
  SpriteAtlas::Prefetch(dark);
  ASSERT_TRUE(atlas.Load(dark, error)) << error;
  EXPECT_EQ(shadeOf(atlas), 10);
  // The index stays good and only the page is spoiled, so the error has to name the page. This
  // folder loaded well a moment ago, so pages kept from that load would wrongly let the next one
  // pass.
  std::ofstream(std::filesystem::path(dark) / "ui_atlas_0.png", std::ios::trunc) << "not a picture";
  SpriteAtlas::Prefetch(dark);
  EXPECT_FALSE(atlas.Load(dark, error));
  EXPECT_NE(error.find("ui_atlas_0.png"), std::string::npos) << error;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gw::render
