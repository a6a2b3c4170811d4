/*
 * Turns a label string into coloured runs in one pass, using a stack of colours whose top is the
 * colour in force. Text gathers in a buffer that is flushed at each tag before the stack changes,
 * so a run gets the colour it was written under.
 */
#include "platform/ui/markup.h"

namespace gw {

namespace {

// Recognises a markup tag at text[pos]; returns its length, 0 when it is plain text.
size_t TagAt(std::string_view text, size_t pos, bool& pop, Colour& colour, const Colour& base) {
  if (text[pos] != '[') return 0;
  if (text.substr(pos, 3) == "[-]") {
    pop = true;
    return 3;
  }
  // Eight characters must be left from pos on: at pos 2 the text needs at least 10, with the
  // closing bracket at index 9.
  if (pos + 8 <= text.size() && text[pos + 7] == ']') {
    if (auto c = ParseHexColour(text.substr(pos + 1, 6))) {
      pop = false;
      colour = *c;
      colour.a = base.a;
      return 8;
    }
  }
  return 0;
}

}  // namespace

std::vector<TextRun> ParseColourMarkup(std::string_view text, const Colour& base) {
  std::vector<TextRun> runs;
  std::vector<Colour> stack{base};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().m_Colour == stack.back()) {
      runs.back().m_strText += current;
    } else {
      runs.push_back(TextRun{current, stack.back()});
    }
    current.clear();
  };
  for (size_t pos = 0; pos < text.size();) {
    bool pop = false;
    Colour colour;
    if (const size_t len = TagAt(text, pos, pop, colour, base)) {
      flush();
      if (pop) {
        // The base colour stays at the bottom, so a surplus "[-]" vanishes from the text and
        // stack.back() stays valid.
        if (stack.size() > 1) stack.pop_back();
      } else {
        stack.push_back(colour);
      }
      pos += len;
      continue;
    }
    current += text[pos++];
  }
  flush();
  return runs;
}

std::string StripColourMarkup(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseColourMarkup(text, Colour{})) out += run.m_strText;
  return out;
}

}  // namespace gw
