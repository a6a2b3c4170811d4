#pragma once
// In-memory leaderboards of one day: an order-statistic tree per ranking type, so
// both a player's rank and the top of the board cost O(log n).
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace gw::server {

inline constexpr int RANK_TYPE_COUNT = 3;  // e_SCORE, e_KILL, e_TIME

// A player's results of one day: the best value per ranking type and when it was
// first reached (earlier results rank higher among equal values).
struct DayResult {
  std::int64_t nLevel = 0;
  std::int64_t nCharacter = 0;
  std::array<std::int64_t, RANK_TYPE_COUNT> nValue{};
  std::array<std::int64_t, RANK_TYPE_COUNT> tAt{};
};

// Merges a sent result into the stored one: per type the higher value wins, and an
// equal value keeps its earlier time. Level and character follow the latest report.
DayResult MergeDayResult(const DayResult* pStored, const DayResult& sent);

class RankBoard {
 public:
  // Board order: higher value first, then the earlier time, then the player id so
  // the order is total.
  using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // (-value, at, player)

  void Insert(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt);
  void Erase(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt);
  // 1-based rank of an entry that is on the board.
  std::int64_t RankOf(std::int64_t nPlayer, std::int64_t nValue, std::int64_t tAt) const;
  // Players from the top, at most nCount.
  std::vector<std::int64_t> Top(std::size_t nCount) const;
  std::size_t Size() const { return m_tree.size(); }

 private:
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  Tree m_tree;
};

// The three boards of one calendar day and the results behind them.
class DayBoards {
 public:
  const DayResult* Find(std::int64_t nPlayer) const;
  // Stores the merged result of a player and moves its board entries.
  void Put(std::int64_t nPlayer, const DayResult& result);
  const RankBoard& Board(int nType) const { return m_boards[static_cast<std::size_t>(nType)]; }
  std::size_t Players() const { return m_results.size(); }

 private:
  std::unordered_map<std::int64_t, DayResult> m_results;
  std::array<RankBoard, RANK_TYPE_COUNT> m_boards;
};

}  // namespace gw::server
