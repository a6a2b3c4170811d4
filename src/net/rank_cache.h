#pragma once

#include <string_view>

#include "data/enums.h"
#include "platform/encoding/date_time.h"

namespace gw {

class Account;
class DataManager;

// Loads a leaderboard payload into the data manager's table of its current ranking type
// (m_eRankType), from column 0, and sets that row's length; columns past the new length
// keep what they held. A damaged reply, or a ranking type outside the three tables, is
// logged and leaves the tables as they were. Returns whether a row was replaced.
bool LoadRankReplyIntoCache(DataManager& data, std::string_view strPayload);

// A cached row counts as empty when the name of its entry 0 is empty; a type outside
// the three tables counts as empty too.
bool IsRankRowEmpty(const DataManager& data, RANK_TYPE eType);

// Empties all three cached rows (entries back to blank records, lengths 0), so the next
// visit to the ranking panel reports fresh results and fetches fresh tables.
void ClearRankCache(DataManager& data);

// The daily reset: when now and the account's m_tRankTime fall on different dates
// ("yyyy/MM/dd"), the best results of the day go back to 0 and m_tRankTime becomes now.
// Returns true when it reset (the caller saves the account).
bool ResetDailyBestIfNewDay(Account& account, const DateTime& tNow);

// Raises the best results of the day by one infinity game: each value is replaced when
// the game's is at least as large.
void RaiseDailyBest(Account& account, int nScore, int nKills, int nTimeSeconds);

}  // namespace gw
