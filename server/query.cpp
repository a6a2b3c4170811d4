/*
 * Turns the raw text of a request into decoded pairs and checked numbers. ParseQuery cuts the text
 * at "&" and "=" and has PercentDecode decode both halves; ParseInteger stands apart, for values
 * that should be numbers. One malformed piece makes the whole result empty, so a caller gets no
 * half-parsed list.
 */
#include "server/query.h"

#include <charconv>

namespace gw::server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view strText) {
  std::string out;
  out.reserve(strText.size());
  for (std::size_t i = 0; i < strText.size(); ++i) {
    char c = strText[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must lie within the text: "%41" passes, while "%4" at the end is refused.
      if (i + 2 >= strText.size()) return std::nullopt;
      int hi = HexValue(strText[i + 1]);
      int lo = HexValue(strText[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      char decoded = static_cast<char>(hi * 16 + lo);
      if (decoded == '\0') return std::nullopt;
      out.push_back(decoded);
      // Together with the loop's own step this passes the whole escape, so nothing is decoded
      // twice: "%2541" gives "%41".
      i += 2;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return std::nullopt;  // never legal in a URL; a request carrying one is malformed
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::vector<QueryPair>> ParseQuery(std::string_view strQuery) {
  std::vector<QueryPair> pairs;
  if (strQuery.size() > MAX_QUERY_LENGTH) return std::nullopt;
  if (strQuery.empty()) return pairs;
  std::size_t start = 0;
  while (start <= strQuery.size()) {
    std::size_t end = strQuery.find('&', start);
    if (end == std::string_view::npos) end = strQuery.size();
    std::string_view part = strQuery.substr(start, end - start);
    // Tolerate a trailing "&" (some clients add one); an empty pair elsewhere is malformed.
    if (part.empty()) {
      if (end != strQuery.size()) return std::nullopt;
      break;
    }
    std::size_t eq = part.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    // Decoding after the cut keeps an encoded "&" or "=" inside its value. The first "=" splits,
    // so "a=b=c" gives the value "b=c".
    auto key = PercentDecode(part.substr(0, eq));
    auto value = PercentDecode(part.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    if (pairs.size() == MAX_QUERY_KEYS) return std::nullopt;
    pairs.push_back({std::move(*key), std::move(*value)});
    if (end == strQuery.size()) break;
    start = end + 1;
  }
  return pairs;
}

std::optional<std::int64_t> ParseInteger(std::string_view strText, std::int64_t nMin, std::int64_t nMax) {
  if (strText.empty()) return std::nullopt;
  std::size_t digitsAt = strText[0] == '-' ? 1 : 0;
  // nMin decides whether a minus is allowed, so even "-0" is refused when nMin is 0.
  if (digitsAt == 1 && nMin >= 0) return std::nullopt;
  if (digitsAt == strText.size()) return std::nullopt;
  for (std::size_t i = digitsAt; i < strText.size(); ++i) {
    if (strText[i] < '0' || strText[i] > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(strText.data(), strText.data() + strText.size(), value);
  // Digits alone are not enough: from_chars reports an error for a number beyond 64 bits.
  if (ec != std::errc() || ptr != strText.data() + strText.size()) return std::nullopt;
  if (value < nMin || value > nMax) return std::nullopt;
  return value;
}

}  // namespace gw::server
