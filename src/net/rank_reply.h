#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// One line of a leaderboard reply, in the order the fields arrive.
struct RankReplyLine {
  std::int32_t nRank = 0;
  std::string strRankName;
  std::int32_t nRankLv = 0;
  std::int32_t nRankChar = 0;
  std::int32_t nRankScore = 0;
  std::int32_t nRankKill = 0;
  std::int32_t nRankTime = 0;
};

struct RankReply {
  bool bOk = false;
  std::string strError;  // why the reply was refused, for the log
  // The player's own standing first, then the board from the top; at most nMaxEntries.
  std::vector<RankReplyLine> entries;
};

// Parses the payload of a leaderboard reply: lines separated by "\n" (the text after the
// last "\n" is not a line), seven "!"-separated fields per line (extra fields ignored, a
// trailing "\r" dropped). Lines past nMaxEntries are ignored. A line with too few
// fields or a field that is not a decimal number refuses the whole reply, so a damaged
// answer never replaces a good table with half of one.
RankReply ParseRankReply(std::string_view strPayload, std::size_t nMaxEntries);

}  // namespace gw
