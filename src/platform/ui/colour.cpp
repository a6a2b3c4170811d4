/*
 * Parses hex colour text two digits at a time and scales each pair to 0 … 1.
 */
#include "platform/ui/colour.h"

namespace gw {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Colour> ParseHexColour(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits are given: "ff8000" becomes 1, about 0.502, 0 and 1.
  float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Colour{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace gw
