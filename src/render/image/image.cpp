/*
 * Moves 8-bit RGBA pictures between memory, PNG files and the GL read buffer. Reading a PNG
 * converts its pixels to RGBA, and the frame read-back flips GL's bottom-up rows into the top-down
 * order that Image uses. The PNG functions report failure through a bool and an error string,
 * while the read-back returns an empty image for a size that is not positive.
 */
#include "render/image/image.h"

#include <epoxy/gl.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace gw::render {

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  // A 2 × 2 image needs 16 bytes; widening before the multiplication keeps large sizes from
  // overflowing int.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = path + ": no image to write";
    return false;
  }
  const std::string temp = path + ".part";
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), 0, nullptr) == 0) {
    error = path + ": cannot write PNG: " + png.message;
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = path + ": cannot move the finished PNG into place: " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = path + ": not a readable PNG: " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE is worked out from the format, so the format has to be set first.
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
    error = path + ": damaged PNG: " + png.message;
    png_image_free(&png);
    return false;
  }
  // The caller's image is changed only from here on; a failed read leaves it as it was.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba = std::move(pixels);
  return true;
}

Image ReadFramebuffer(int width, int height) {
  Image out;
  if (width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  std::vector<std::uint8_t> bottomUp(out.rgba.size());
  // Rows must arrive without gaps: an alignment of 8 would pad a 3-pixel row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // The window has no alpha to speak of; screenshots are opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

}  // namespace gw::render
