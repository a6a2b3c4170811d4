/*
 * Converts raw bytes to Base64 text and back by treating three bytes as one 24-bit number cut into
 * four 6-bit symbols. The decoding table is computed from the encoding alphabet at compile time,
 * so the two cannot drift apart. The decoder accepts only text that the encoder could have
 * produced, and empty input gives empty output both ways.
 */
#include "platform/encoding/base64.h"

#include <array>
#include <cstdint>

namespace gw {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> r{};
  // Minus one marks a byte outside the alphabet; '=' is among them, so padding in a wrong place is
  // refused as well.
  for (auto& v : r) v = -1;
  for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return r;
}
constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise set all the
    // higher bits. "Man" becomes 0x4D616E, which gives 19, 22, 5, 46 and so "TWFu".
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    if (last) {
      if (text[i + 3] == '=') ++pad;
      if (text[i + 2] == '=') {
        // A '=' in third place needs another after it, so "TQ=A" is refused.
        if (pad != 1) return std::nullopt;
        ++pad;
      }
    }
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<size_t>(k)];
      int s = 0;
      if (k >= 4 - pad) {
        // Padding counts as zero bits, which keeps v at 24 bits so that the shifts below fit every
        // group.
        s = 0;
      } else {
        s = kReverse[static_cast<unsigned char>(c)];
        if (s < 0) return std::nullopt;
      }
      v = v << 6 | static_cast<uint32_t>(s);
    }
    out += static_cast<char>(v >> 16 & 0xff);
    if (pad == 2) {
      // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000 and is refused, since it would be
      // a second spelling of the same byte.
      if ((v & 0xffff) != 0) return std::nullopt;
      break;
    }
    out += static_cast<char>(v >> 8 & 0xff);
    if (pad == 1) {
      if ((v & 0xff) != 0) return std::nullopt;
      break;
    }
    out += static_cast<char>(v & 0xff);
  }
  return out;
}

}  // namespace gw
