/*
 * Turns pieces of text into white GL textures and keeps them for later frames. Init must succeed
 * before text can be drawn; Get then looks in the texture cache and, on a miss, opens or reuses a
 * font, rasterises the piece and uploads it. Measure shares those fonts but touches no GL state.
 * EndFrame advances the frame counter that Get stamps on textures, and that age decides which are
 * deleted.
 */
#include "render/ui/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace gw::render {

// The GL context must still be current here, and fonts have to be closed before TTF_Quit.
TextRenderer::~TextRenderer() {
  for (auto& [key, t] : m_Cache) glDeleteTextures(1, &t.texture);
  for (auto& [key, font] : m_Fonts) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (m_bStarted) TTF_Quit();
}

bool TextRenderer::Init(const std::string& fontDir) {
  if (TTF_Init() != 0) {
    m_strError = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  // Set before the font checks, so the destructor shuts the library down even when Init then
  // fails.
  m_bStarted = true;
  namespace fs = std::filesystem;
  m_strLatinPath = (fs::path(fontDir) / "dejavu" / "DejaVuSans.ttf").string();
  m_strHangulPath = (fs::path(fontDir) / "nanum" / "NanumGothic.ttf").string();
  if (!fs::exists(m_strLatinPath)) {
    m_strError = m_strLatinPath + ": font not found (install fonts-dejavu-core)";
    return false;
  }
  if (!fs::exists(m_strHangulPath)) {
    spdlog::warn("{}: font not found (install fonts-nanum); Hangul will not show", m_strHangulPath);
    m_strHangulPath.clear();
  }
  return true;
}

TTF_Font* TextRenderer::Font(bool hangul, int pixelSize) {
  // Done before the key is built, so both scripts share one open Latin font.
  if (hangul && m_strHangulPath.empty()) hangul = false;
  const auto key = std::make_pair(hangul, pixelSize);
  auto it = m_Fonts.find(key);
  if (it != m_Fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((hangul ? m_strHangulPath : m_strLatinPath).c_str(), pixelSize);
  if (font == nullptr) spdlog::error("cannot open font at {} px: {}", pixelSize, TTF_GetError());
  // A failed open is stored as null too, so it is logged once per size and not retried.
  m_Fonts.emplace(key, font);
  return font;
}

bool TextRenderer::Measure(const std::string& piece, bool hangul, int pixelSize, int& width, int& height) {
  // The same clamp as in Get, so measured and drawn sizes agree.
  TTF_Font* font = m_bStarted ? Font(hangul, std::clamp(pixelSize, 4, 256)) : nullptr;
  if (font == nullptr) return false;
  height = TTF_FontHeight(font);
  return TTF_SizeUTF8(font, piece.c_str(), &width, nullptr) == 0;
}

// The pointer refers to a map entry: other insertions leave it valid, but EndFrame may erase it. A
// miss also leaves the new texture bound.
const TextTexture* TextRenderer::Get(const std::string& piece, bool hangul, int pixelSize) {
  if (piece.empty() || !m_bStarted) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 256);
  const auto key = std::make_tuple(hangul, pixelSize, piece);
  auto it = m_Cache.find(key);
  if (it != m_Cache.end()) {
    it->second.lastUsed = m_nFrame;
    return &it->second;
  }
  TTF_Font* font = Font(hangul, pixelSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, piece.c_str(), white);
  if (raw == nullptr) return nullptr;
  // ABGR8888 is R, G, B, A in memory order on little-endian machines: what GL's RGBA wants.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (rgba == nullptr) return nullptr;
  TextTexture t;
  t.width = rgba->w;
  t.height = rgba->h;
  t.lastUsed = m_nFrame;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows may be padded, and GL counts in pixels of 4 bytes: a pitch of 48 is 12 pixels. It is
  // reset after the upload so later ones are not skewed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Text is rasterised at its pixel size and placed on whole pixels, so the
  // nearest texel is the exact one: a quarter of the reads of a filtered lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return &m_Cache.emplace(key, t).first->second;
}

void TextRenderer::EndFrame(std::uint64_t frames) {
  ++m_nFrame;
  // Counters and timers make a new piece every frame; old ones must go.
  for (auto it = m_Cache.begin(); it != m_Cache.end();) {
    // With 600 frames, a piece last used at frame 100 goes when the counter reaches 701.
    if (m_nFrame - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.texture);
      it = m_Cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gw::render
