#include "net/rank_cache.h"

#include <spdlog/spdlog.h>

#include "net/rank_reply.h"
#include "net/server_link.h"

namespace gw {

bool LoadRankReplyIntoCache(std::string_view strPayload) {
  const RankReply reply = ParseRankReply(strPayload, 50);
  if (!reply.bOk) {
    spdlog::error("Rank list refused: {}", EscapeForLog(reply.strError));
    return false;
  }
  return true;
}

}  // namespace gw
