// Feeds arbitrary server replies through the reply parser and the leaderboard parser and
// checks the promises callers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/rank_reply.h"
#include "net/reply_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  const std::string_view text(reinterpret_cast<const char*>(pData), nSize);

  if (auto reply = gw::ParseReply(text)) {
    // The payload never carries a "|" and is never longer than the reply.
    if (reply->strPayload.find('|') != std::string::npos) std::abort();
    if (reply->strPayload.size() > nSize) std::abort();
  }

  for (std::size_t nMax : {std::size_t{0}, std::size_t{1}, std::size_t{50}}) {
    const gw::RankReply rank = gw::ParseRankReply(text, nMax);
    if (rank.entries.size() > nMax) std::abort();
    if (!rank.bOk && (!rank.entries.empty() || rank.strError.empty())) std::abort();
    for (const auto& entry : rank.entries) {
      if (entry.strRankName.find_first_of("!\n") != std::string::npos) std::abort();
    }
  }
  return 0;
}
