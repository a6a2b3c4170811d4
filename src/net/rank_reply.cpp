/*
 * Turns a leaderboard payload into typed records, all or nothing. The outer loop cuts off one
 * terminated line at a time and ParseLine splits and converts it; the first bad line empties the
 * result and reports its number. An empty payload is accepted with no entries.
 */
#include "net/rank_reply.h"

#include <array>

#include "net/reply_parser.h"

namespace gw {

namespace {

constexpr std::size_t kFields = 7;

bool ParseLine(std::string_view line, RankReplyLine& out, std::string& strError) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::array<std::string_view, kFields> fields;
  std::size_t nCount = 0;
  std::size_t nStart = 0;
  // Stops after seven fields, and the seventh ends at the next "!" if there is one, which is how
  // extra fields fall away. "1!abc!5" ends the loop with a count of 3 and is refused.
  while (nCount < kFields) {
    const std::size_t nBang = line.find('!', nStart);
    fields[nCount++] = line.substr(nStart, nBang == std::string_view::npos ? nBang : nBang - nStart);
    if (nBang == std::string_view::npos) break;
    nStart = nBang + 1;
  }
  if (nCount < kFields) {
    strError = "expected 7 fields, found " + std::to_string(nCount);
    return false;
  }
  static constexpr const char* kNames[kFields] = {"rank", "name", "level", "character",
                                                  "score", "kills", "time"};
  // Targets in field order; the null entry marks the name, which is stored as text after the
  // numbers have passed.
  std::int32_t* numbers[kFields] = {&out.nRank, nullptr, &out.nRankLv, &out.nRankChar,
                                    &out.nRankScore, &out.nRankKill, &out.nRankTime};
  for (std::size_t i = 0; i < kFields; ++i) {
    if (numbers[i] == nullptr) continue;
    auto value = ParseDecimalInt32(fields[i]);
    if (!value) {
      strError = std::string(kNames[i]) + " is not a number";
      return false;
    }
    *numbers[i] = *value;
  }
  out.strRankName = std::string(fields[1]);
  return true;
}

}  // namespace

RankReply ParseRankReply(std::string_view strPayload, std::size_t nMaxEntries) {
  RankReply reply;
  std::size_t nStart = 0;
  std::size_t nLine = 0;
  while (reply.entries.size() < nMaxEntries) {
    const std::size_t nEnd = strPayload.find('\n', nStart);
    if (nEnd == std::string_view::npos) break;  // the unterminated tail is not a line
    ++nLine;
    RankReplyLine entry;
    std::string strError;
    if (!ParseLine(strPayload.substr(nStart, nEnd - nStart), entry, strError)) {
      // Lines already read are dropped too, so a refused reply carries no entries.
      reply.entries.clear();
      reply.strError = "line " + std::to_string(nLine) + ": " + strError;
      return reply;
    }
    reply.entries.push_back(std::move(entry));
    nStart = nEnd + 1;
  }
  reply.bOk = true;
  return reply;
}

}  // namespace gw
