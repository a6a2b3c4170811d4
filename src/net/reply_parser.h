#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// A server reply: a decimal message id, "|", and a payload. Only the text before the
// first "|" and the text between the first and the second "|" matter.
struct ParsedReply {
  std::int32_t nMsgID = 0;
  std::string strPayload;
};

// Reads a reply; none when its first part is not a decimal 32-bit integer (surrounding
// blanks and a leading sign are accepted, as the server writes plain numbers).
std::optional<ParsedReply> ParseReply(std::string_view strReply);

// Reads a decimal 32-bit integer the same way; used by the leaderboard lines too.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view strText);

}  // namespace gw
