/*
 * Cuts label text in two independent ways: ParseMarkup at colour tags, SplitByScript where Hangul
 * meets other letters. Both walk the bytes once and append to a current piece, so the pieces
 * joined in order give back the input, less the recognised tags in ParseMarkup's case. Neither
 * reports an error: a malformed tag or a bad UTF-8 byte is kept as text.
 */
#include "render/ui/markup.h"

namespace gw::render {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes colour only once all six digits have proved valid. "ff8000" gives red 1, green 128/255
// and blue 0, with the alpha passed in.
bool ParseColourTag(std::string_view tag, glm::vec4& colour, float alpha) {
  if (tag.size() != 6) return false;
  int v[6];
  for (size_t i = 0; i < 6; ++i) {
    v[i] = HexValue(tag[i]);
    if (v[i] < 0) return false;
  }
  colour = {static_cast<float>(v[0] * 16 + v[1]) / 255.0f, static_cast<float>(v[2] * 16 + v[3]) / 255.0f,
            static_cast<float>(v[4] * 16 + v[5]) / 255.0f, alpha};
  return true;
}

// Decodes one UTF-8 sequence at `i`; returns its length (1 for a bad byte).
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 1;
  char32_t c = b0;
  // Bytes from 0xf8 up fail this test and get length 1 in the next branch; stray continuation
  // bytes match no branch and keep length 1.
  if (b0 >= 0xf0 && b0 < 0xf8) {
    len = 4;
    c = b0 & 0x07u;
  } else if (b0 >= 0xe0) {
    len = b0 < 0xf0 ? 3 : 1;
    c = b0 & 0x0fu;
  } else if (b0 >= 0xc0) {
    len = 2;
    c = b0 & 0x1fu;
  }
  if (len == 1 || i + len > s.size()) {
    out = b0;
    return 1;
  }
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is consumed when a sequence breaks off, so the byte that broke it is
    // decoded afresh on the next call.
    if ((b & 0xc0u) != 0x80u) {
      out = b0;
      return 1;
    }
    c = (c << 6) | (b & 0x3fu);
  }
  out = c;
  return len;
}

}  // namespace

bool IsHangulCodepoint(char32_t c) {
  return (c >= 0xac00 && c <= 0xd7a3) || (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f) ||
         (c >= 0xa960 && c <= 0xa97f) || (c >= 0xd7b0 && c <= 0xd7ff);
}

std::vector<TextRun> ParseMarkup(std::string_view text, const glm::vec4& base) {
  std::vector<TextRun> runs;
  // The base colour at the bottom is never popped, which keeps stack.back() valid; a surplus "[-]"
  // is swallowed without effect.
  std::vector<glm::vec4> stack{base};
  std::string current;
  auto flush = [&]() {
    if (!current.empty()) runs.push_back(TextRun{current, stack.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      const size_t close = text.find(']', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        glm::vec4 colour;
        if (tag == "-") {
          // Text gathered so far must be flushed before the stack changes, or it would take the
          // wrong colour.
          flush();
          if (stack.size() > 1) stack.pop_back();
          i = close + 1;
          continue;
        }
        if (ParseColourTag(tag, colour, base.a)) {
          flush();
          stack.push_back(colour);
          i = close + 1;
          continue;
        }
      }
    }
    // A bracket that opens no valid tag lands here as one plain character, and the search resumes
    // right after it. "[[ff0000]x" therefore yields "[" in the old colour and "x" in red.
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::vector<std::string> SplitByScript(std::string_view text, std::vector<bool>& isHangul) {
  std::vector<std::string> parts;
  isHangul.clear();
  bool decided = false;  // whether the current piece has met a letter yet
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const size_t len = DecodeUtf8(text, i, c);
    // Spaces, digits' neighbours and punctuation join whatever piece they sit in.
    const bool neutral = c < 0x80 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    const bool hangul = IsHangulCodepoint(c);
    if (parts.empty()) {
      parts.emplace_back();
      isHangul.push_back(hangul);
      decided = !neutral;
    } else if (!neutral) {
      // A piece that opened with neutral characters takes its script from the first letter or
      // digit it meets. "(" followed by a Hangul syllable and "a" gives two pieces, the bracket
      // going with the syllable.
      if (!decided) {
        isHangul.back() = hangul;
        decided = true;
      } else if (hangul != isHangul.back()) {
        parts.emplace_back();
        isHangul.push_back(hangul);
      }
    }
    parts.back().append(text.substr(i, len));
    i += len;
  }
  return parts;
}

}  // namespace gw::render
