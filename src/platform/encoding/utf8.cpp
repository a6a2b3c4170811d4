/*
 * Checks, counts and repairs UTF-8 text, with validation and repair both resting on the shared
 * sequence decoder.
 */
#include "platform/encoding/utf8.h"

#include "platform/encoding/utf8_sequence.h"

#include <cstdint>

namespace gw {
namespace {

size_t SequenceLength(std::string_view s) { return Utf8SequenceLength(s); }

}  // namespace

bool IsValidUtf8(std::string_view bytes) { return Utf8IsWellFormed(bytes); }

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (const char c : text) {
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t n = SequenceLength(bytes);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skipping one byte lets decoding resume at the next possible start: a truncated E2 82
      // yields two U+FFFD, one per byte.
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace gw
