#pragma once

#include <optional>
#include <string_view>

namespace gw {

// A UI colour, components 0 … 1.
struct Colour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Colour&, const Colour&) = default;
};

// "rrggbb", "rrggbbaa", with or without a leading '#'; none for anything else.
std::optional<Colour> ParseHexColour(std::string_view text);

}  // namespace gw
