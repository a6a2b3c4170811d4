#pragma once
// Text through SDL2_ttf (FreeType): DejaVu Sans for Latin, NanumGothic for
// Hangul, picked piece by piece so mixed lines show both. Each distinct piece
// is rasterised once in white at its pixel size and kept as a texture; colour
// comes from the draw.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace gw::render {

struct TextTexture {
  unsigned int texture = 0;
  int width = 0;   // pixels
  int height = 0;
  std::uint64_t lastUsed = 0;
};

class TextRenderer {
 public:
  TextRenderer() = default;
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Opens the fonts from `fontDir` (the Debian truetype folder). False with
  // LastError() when the Latin font is missing; a missing Hangul font only
  // costs the Hangul glyphs.
  bool Init(const std::string& fontDir);
  const std::string& LastError() const { return m_strError; }

  // The texture of a piece of one script at a pixel size; nullptr when it
  // cannot be drawn (empty, or no font).
  const TextTexture* Get(const std::string& piece, bool hangul, int pixelSize);
  // Width and line height of a piece in pixels without making a texture.
  bool Measure(const std::string& piece, bool hangul, int pixelSize, int& width, int& height);

  // Drops textures not used for `frames` frames (called once a frame).
  void EndFrame(std::uint64_t frames = 600);
  size_t CachedCount() const { return m_Cache.size(); }

 private:
  TTF_Font* Font(bool hangul, int pixelSize);

  std::string m_strError;
  std::string m_strLatinPath, m_strHangulPath;
  bool m_bStarted = false;
  std::map<std::pair<bool, int>, TTF_Font*> m_Fonts;
  std::map<std::tuple<bool, int, std::string>, TextTexture> m_Cache;
  std::uint64_t m_nFrame = 0;
};

}  // namespace gw::render
