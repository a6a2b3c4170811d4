/*
 * Splits a raw reply into id and payload, and reads numbers strictly: the text left after trimming
 * must be one complete integer.
 */
#include "net/reply_parser.h"

#include <charconv>

namespace gw {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<std::int32_t> ParseDecimalInt32(std::string_view strText) {
  while (!strText.empty() && IsBlank(strText.front())) strText.remove_prefix(1);
  while (!strText.empty() && IsBlank(strText.back())) strText.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so the plus is removed by hand; without the next
  // check "+-5" would pass as -5.
  if (!strText.empty() && strText.front() == '+') {
    strText.remove_prefix(1);
    if (!strText.empty() && strText.front() == '-') return std::nullopt;  // "+-5"
  }
  if (strText.empty()) return std::nullopt;
  std::int32_t nValue = 0;
  const char* pEnd = strText.data() + strText.size();
  auto [ptr, ec] = std::from_chars(strText.data(), pEnd, nValue, 10);
  // Refuses both a value out of range, such as 2147483648, and leftover text, as in "12a".
  if (ec != std::errc() || ptr != pEnd) return std::nullopt;
  return nValue;
}

std::optional<ParsedReply> ParseReply(std::string_view strReply) {
  const std::size_t nFirst = strReply.find('|');
  // Without a "|" the whole text is the id: "7" gives id 7 and an empty payload.
  auto nID = ParseDecimalInt32(strReply.substr(0, nFirst));
  if (!nID) return std::nullopt;
  ParsedReply reply;
  reply.nMsgID = *nID;
  if (nFirst != std::string_view::npos) {
    const std::string_view rest = strReply.substr(nFirst + 1);
    reply.strPayload = std::string(rest.substr(0, rest.find('|')));
  }
  return reply;
}

}  // namespace gw
