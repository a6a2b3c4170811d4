#pragma once
// RGBA images in memory, PNG files on disk (libpng), and the frame read-back
// used for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace gw::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

  bool Empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

// Writes `image` as a PNG; on failure returns false and sets `error` (naming
// the file). The file is written beside the target and renamed over it, so a
// failed write never leaves a half file under the real name.
bool WritePng(const std::string& path, const Image& image, std::string& error);
bool ReadPng(const std::string& path, Image& image, std::string& error);

// Reads the current GL read buffer (width × height from the bottom-left) into
// a top-down image.
Image ReadFramebuffer(int width, int height);

}  // namespace gw::render
