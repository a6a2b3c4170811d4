#pragma once

#include <string_view>

namespace gw {

// Loads a leaderboard payload into the data manager's table of the current ranking
// type, from column 0, and sets that row's length. A damaged reply is logged and
// leaves the table as it was. Returns whether the table was replaced.
bool LoadRankReplyIntoCache(std::string_view strPayload);

}  // namespace gw
