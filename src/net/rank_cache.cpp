/*
 * Moves accepted leaderboard replies into the tables of DataManager and keeps the day's best
 * results in Account. A payload is first parsed into a separate RankReply and copied only once the
 * whole of it was accepted. The functions hold no state of their own, so the caller's objects
 * carry everything between calls.
 */
#include "net/rank_cache.h"


#include "data/data_manager.h"
#include "net/rank_reply.h"
#include "net/server_link.h"
#include "platform/log.h"

namespace gw {

namespace {
// Guards the table index: a negative type or one from e_MAX up gives false and leaves nRow alone.
bool RowIndex(RANK_TYPE eType, std::size_t& nRow) {
  const auto n = static_cast<std::int32_t>(eType);
  if (n < 0 || n >= static_cast<std::int32_t>(RANK_TYPE::e_MAX)) return false;
  nRow = static_cast<std::size_t>(n);
  return true;
}
}  // namespace

bool LoadRankReplyIntoCache(DataManager& data, std::string_view strPayload) {
  std::size_t nRow = 0;
  if (!RowIndex(data.m_eRankType, nRow)) {
    LogError("Rank list ignored: ranking type {} has no table",
                  static_cast<std::int32_t>(data.m_eRankType));
    return false;
  }
  auto& row = data.m_RankList[nRow];
  // The row's size caps the parse, so the copy below cannot run past the row.
  const RankReply reply = ParseRankReply(strPayload, row.size());
  if (!reply.bOk) {
    LogError("Rank list refused: {}", EscapeForLog(reply.strError));
    return false;
  }
  for (std::size_t i = 0; i < reply.entries.size(); ++i) {
    const RankReplyLine& line = reply.entries[i];
    RankData& entry = row[i];
    entry.nRank = line.nRank;
    entry.strRankName = line.strRankName;
    entry.nRankLv = line.nRankLv;
    entry.nRankChar = line.nRankChar;
    entry.nRankScore = line.nRankScore;
    entry.nRankKill = line.nRankKill;
    entry.nRankTime = line.nRankTime;
  }
  data.m_RankLength[nRow] = static_cast<std::int32_t>(reply.entries.size());
  return true;
}

bool IsRankRowEmpty(const DataManager& data, RANK_TYPE eType) {
  std::size_t nRow = 0;
  if (!RowIndex(eType, nRow)) return true;
  return data.m_RankList[nRow][0].strRankName.empty();
}

void ClearRankCache(DataManager& data) {
  for (auto& row : data.m_RankList) row.fill(RankData{});
  data.m_RankLength.fill(0);
}

bool ResetDailyBestIfNewDay(Account& account, const DateTime& tNow) {
  // Comparing the formatted dates ignores the time of day: 23:59 and 00:01 are two minutes apart
  // but count as different days.
  if (FormatDateTime(tNow, "yyyy/MM/dd") == FormatDateTime(account.m_tRankTime, "yyyy/MM/dd"))
    return false;
  account.m_nScore = 0;
  account.m_nKills = 0;
  account.m_nTime = 0;
  account.m_tRankTime = tNow;
  return true;
}

void RaiseDailyBest(Account& account, int nScore, int nKills, int nTimeSeconds) {
  // Each value is raised by itself, so the best score and the most kills may come from different
  // games.
  if (nScore >= account.m_nScore) account.m_nScore = nScore;
  if (nKills >= account.m_nKills) account.m_nKills = nKills;
  if (nTimeSeconds >= account.m_nTime) account.m_nTime = nTimeSeconds;
}

}  // namespace gw
