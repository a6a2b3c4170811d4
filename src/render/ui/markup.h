#pragma once
// Colour markup in label text: "[ff0000]red[-] plain". A tag of six hex digits
// starts a colour, "[-]" goes back to the colour before it; anything else in
// brackets is ordinary text.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gw::render {

struct TextRun {
  std::string text;  // UTF-8, no markup
  glm::vec4 colour{1.0f};
};

// Splits marked-up text into runs; `base` is the colour outside any tag. Runs
// keep line breaks as they are. Empty runs are dropped.
std::vector<TextRun> ParseMarkup(std::string_view text, const glm::vec4& base);

// Splits UTF-8 text where it changes between Hangul and everything else, so
// each piece can go to the font that has its glyphs. Invalid bytes count as
// non-Hangul and are kept.
std::vector<std::string> SplitByScript(std::string_view text, std::vector<bool>& isHangul);

bool IsHangulCodepoint(char32_t c);

}  // namespace gw::render
