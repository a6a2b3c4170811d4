/*
 * Cuts marked-up runs into words, then places them line by line, measuring each through the
 * renderer. A pass that overflows the box is thrown away and redone with a font 8% smaller, until
 * the text fits or reaches 6 pixels. Placed entries point into words by index, so the word list is
 * built once and kept through every pass.
 */
#include "render/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace gw::render {
namespace {

std::vector<TextWord> Words(const std::vector<TextRun>& runs) {
  std::vector<TextWord> out;
  for (const TextRun& run : runs) {
    size_t i = 0;
    while (i < run.text.size()) {
      if (run.text[i] == '\n') {
        out.push_back(TextWord{"", run.colour, false, false, true});
        ++i;
        continue;
      }
      const bool space = run.text[i] == ' ';
      size_t j = i;
      while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
      std::vector<bool> hangul;
      std::vector<std::string> pieces = SplitByScript(run.text.substr(i, j - i), hangul);
      // Both lists are read by the same index, so each piece needs its own script flag.
      for (size_t k = 0; k < pieces.size(); ++k) out.push_back(TextWord{std::move(pieces[k]), run.colour, hangul[k], space, false});
      i = j;
    }
  }
  return out;
}

}  // namespace

float TextLayout::Widest() const { return widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end()); }

TextLayout LayOutText(TextRenderer& text, const std::vector<TextRun>& runs, glm::vec2 box, float fontSize, float scale) {
  TextLayout t;
  t.words = Words(runs);
  for (float font = fontSize;; font *= 0.92f) {
    t.pixelSize = std::max(6, static_cast<int>(std::lround(font * scale)));
    t.lines.assign(1, {});
    t.widths.assign(1, 0.0f);
    t.lineHeight = static_cast<float>(t.pixelSize) * 1.2f;
    // Decided from the estimated height: at 20 pixels a line is 24, so wrapping needs a box at
    // least 45.6 high.
    const bool wrap = box.y >= t.lineHeight * 1.9f;
    for (size_t i = 0; i < t.words.size(); ++i) {
      const TextWord& w = t.words[i];
      if (w.newline) {
        t.lines.emplace_back();
        t.widths.push_back(0.0f);
        continue;
      }
      int ww = 0, wh = 0;
      if (!text.Measure(w.text, w.hangul, t.pixelSize, ww, wh)) continue;
      t.lineHeight = std::max(t.lineHeight, static_cast<float>(wh));
      // A word too wide for an empty line is still placed there; the overflow then forces a
      // smaller size.
      if (wrap && !w.space && t.widths.back() > 0.0f && t.widths.back() + static_cast<float>(ww) > box.x) {
        // The space that ended the line goes with it.
        while (!t.lines.back().empty() && t.words[t.lines.back().back().word].space) {
          t.widths.back() -= static_cast<float>(t.lines.back().back().width);
          t.lines.back().pop_back();
        }
        t.lines.emplace_back();
        t.widths.push_back(0.0f);
      }
      // Spaces opening a later line are dropped; the first line keeps its indent.
      if (w.space && t.widths.back() == 0.0f && t.lines.size() > 1) continue;
      t.lines.back().push_back(TextLayout::Placed{i, t.widths.back(), ww});
      t.widths.back() += static_cast<float>(ww);
    }
    t.fits = t.Widest() <= box.x + 1.0f && t.Height() <= box.y * 1.25f + 1.0f;
    if (t.fits || t.pixelSize <= 6) break;
  }
  return t;
}

}  // namespace gw::render
