#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"

namespace gw {

// A stretch of label text drawn in one colour.
struct TextRun {
  std::string m_strText;
  Colour m_Colour;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits label text on its colour markup: "[rrggbb]" starts a colour (it keeps the
// base alpha), "[-]" goes back to the colour before it. Brackets that are not markup
// stay as text. Neighbouring runs of one colour are merged; empty runs are dropped.
std::vector<TextRun> ParseColourMarkup(std::string_view text, const Colour& base);

// The text without its colour markup (what a player reads).
std::string StripColourMarkup(std::string_view text);

}  // namespace gw
