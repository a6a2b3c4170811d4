#pragma once
// Query strings of the game's requests: decoding, key lookup and strict numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw::server {

// Longest query string we look at; the game's longest request is well under this.
inline constexpr std::size_t MAX_QUERY_LENGTH = 2048;
// No request of the game has more keys than this.
inline constexpr std::size_t MAX_QUERY_KEYS = 16;

// One key=value pair after percent-decoding ("+" decodes to a space).
struct QueryPair {
  std::string strKey;
  std::string strValue;
};

// Splits and decodes a query string. Returns nothing when the text is malformed:
// a bad percent escape, an encoded NUL, a raw control character, a pair without "=", too many keys or an
// overlong text. An empty query gives an empty list.
std::optional<std::vector<QueryPair>> ParseQuery(std::string_view strQuery);

// Decodes one percent-encoded component; nothing on a malformed escape or a NUL.
std::optional<std::string> PercentDecode(std::string_view strText);

// A decimal integer of the whole text: optional "-" only when bSigned, digits only,
// no blanks or "+", within [nMin, nMax]. Overflow of 64 bits is refused, never wrapped.
std::optional<std::int64_t> ParseInteger(std::string_view strText, std::int64_t nMin, std::int64_t nMax);

}  // namespace gw::server
