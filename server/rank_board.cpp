#include "server/rank_board.h"

namespace gw::server {

DayResult MergeDayResult(const DayResult* pStored, const DayResult& sent) {
  if (pStored == nullptr) return sent;
  DayResult merged = sent;
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    if (pStored->nValue[t] >= sent.nValue[t]) {
      merged.nValue[t] = pStored->nValue[t];
      merged.tAt[t] = pStored->tAt[t];
    }
  }
  return merged;
}

void RankBoard::Insert(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt) {
  m_tree.insert(Key{-nValue, tAt, nPlayer});
}

void RankBoard::Erase(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt) {
  m_tree.erase(Key{-nValue, tAt, nPlayer});
}

std::int64_t RankBoard::RankOf(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt) const {
  return static_cast<std::int64_t>(m_tree.order_of_key(Key{-nValue, tAt, nPlayer})) + 1;
}

std::vector<std::int64_t> RankBoard::Top(std::size_t nCount) const {
  std::vector<std::int64_t> players;
  players.reserve(std::min(nCount, m_tree.size()));
  for (auto it = m_tree.begin(); it != m_tree.end() && players.size() < nCount; ++it) {
    players.push_back(std::get<2>(*it));
  }
  return players;
}

const DayResult* DayBoards::Find(std::int64_t nPlayer) const {
  auto it = m_results.find(nPlayer);
  return it == m_results.end() ? nullptr : &it->second;
}

void DayBoards::Put(std::int64_t nPlayer, const DayResult& result) {
  auto [it, inserted] = m_results.try_emplace(nPlayer, result);
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    if (!inserted) {
      if (it->second.nValue[t] == result.nValue[t] && it->second.tAt[t] == result.tAt[t]) continue;
      m_boards[t].Erase(nPlayer, it->second.nValue[t], it->second.tAt[t]);
    }
    m_boards[t].Insert(nPlayer, result.nValue[t], result.tAt[t]);
  }
  it->second = result;
}

}  // namespace gw::server
