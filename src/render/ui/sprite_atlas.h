#pragma once
// The interface's pictures, packed into a few atlas pages. The art tool paints and
// packs them (assets/ui/atlas: ui_atlas_N.png and the index ui_atlas.txt); the game
// reads them at start. A sprite may carry nine-slice borders: its corners keep their
// size and only its edges and middle stretch, so one picture serves every panel size.
#include "render/image/image.h"

#include <map>
#include <string>
#include <vector>

namespace gw::render {

struct AtlasSprite {
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;     // pixels on the page
  int left = 0, top = 0, right = 0, bottom = 0;  // nine-slice borders in pixels (0: stretched whole)
  // Pixels of the picture per canvas unit of a corner (pictures are painted at twice
  // the reference scale, so their corners stay sharp on large screens).
  float density = 2.0f;
  bool NineSlice() const { return left + top + right + bottom > 0; }
};

struct AtlasPiece {
  std::string name;
  Image image;
  int left = 0, top = 0, right = 0, bottom = 0;
};

class SpriteAtlas {
 public:
  // Reads the index and its pages from `dir`; false with `error` naming the file.
  bool Load(const std::string& dir, std::string& error);
  // Starts decoding the pages of `dir` in the background, so the wait overlaps the
  // window's start; the next Load of that folder takes them. Safe to skip.
  static void Prefetch(const std::string& dir);
  const AtlasSprite* Find(const std::string& name) const;
  const std::vector<Image>& Pages() const { return m_Pages; }
  const std::map<std::string, AtlasSprite, std::less<>>& Sprites() const { return m_Sprites; }
  // Names listed in the index alone (no pages read): what the tests check against.
  static bool ReadIndex(const std::string& dir, std::map<std::string, AtlasSprite, std::less<>>& out,
                        int& pages, std::string& error);

  // Packs the pieces into pages of `pageSize` and writes them with their index into `dir`.
  static bool Write(const std::string& dir, std::vector<AtlasPiece> pieces, int pageSize, std::string& error);

 private:
  std::map<std::string, AtlasSprite, std::less<>> m_Sprites;
  std::vector<Image> m_Pages;
};

// The folder of the shipped atlas: $GW_ASSETS/ui/atlas, else the source tree's.
std::string AtlasDir();

}  // namespace gw::render
