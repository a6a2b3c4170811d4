#pragma once
// In-memory leaderboards of one day. A board holds only 4-byte row numbers in sorted
// blocks; the keys they sort by live once, in the day's result rows. A block
// directory (first key and a Fenwick tree of sizes) finds a rank in O(log n) and the
// top of a board by walking the first block, so a million players cost a few bytes
// each per board instead of a tree node.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// How a day keeps one result: value and time of a type side by side, so comparing
// entries of one board reads one spot of memory.
struct ResultRow {
  struct Entry {
    std::int64_t nValue;
    std::int64_t tAt;
  };
  std::array<Entry, RANK_TYPE_COUNT> entry{};
  std::uint32_t nPlayer = 0;
  std::uint16_t nLevel = 0;  // levels are 0-999 and characters 0-3, so both fit
  std::uint16_t nCharacter = 0;

  DayResult Unpack() const;
  static ResultRow Pack(std::uint32_t nPlayer, const DayResult& r);
};

// Board order: higher value first, then the earlier time, then the player who came
// first, so the order is total.
struct EntryKey {
  std::int64_t nNegValue = 0;
  std::int64_t tAt = 0;
  std::uint32_t nPlayer = 0;
  std::uint32_t nRow = 0;  // where the entry's result is; not part of the order
  friend bool operator<(const EntryKey& a, const EntryKey& b) {
    if (a.nNegValue != b.nNegValue) return a.nNegValue < b.nNegValue;
    if (a.tAt != b.tAt) return a.tAt < b.tAt;
    return a.nPlayer < b.nPlayer;
  }
};

class RankBoard {
 public:
  // Blocks are built this full and split at twice this size.
  static constexpr std::size_t BLOCK = 256;

  explicit RankBoard(int nType, std::size_t nBlock = BLOCK) : m_nType(nType), m_nBlock(nBlock) {}

  // `rows` is the day's row table; the board reads the keys of its entries from it.
  void Insert(std::uint32_t nRow, const std::vector<ResultRow>& rows);
  void Erase(std::uint32_t nRow, const std::vector<ResultRow>& rows);
  // 1-based rank of a row that is on the board.
  std::int64_t RankOf(std::uint32_t nRow, const std::vector<ResultRow>& rows) const;
  // Rows from the top, at most nCount.
  std::vector<std::uint32_t> Top(std::size_t nCount) const;
  std::size_t Size() const { return m_nSize; }
  // Replaces the board with these rows, in any order (start-up).
  void Build(std::vector<std::uint32_t> order, const std::vector<ResultRow>& rows);

 private:
  // Each entry carries its value and time packed into 8 bytes that sort like the
  // full key, so a search compares inside the block instead of reading a row at
  // random per step; only equal or unpackable ones (a value of 2^26 or more, a
  // time far from the board's) look at the rows.
  static constexpr std::uint64_t UNPACKED = ~std::uint64_t{0};
  static constexpr int TIME_BITS = 38;  // about 76 hours of microseconds
  static constexpr int VALUE_BITS = 64 - TIME_BITS;
  struct Block {
    std::vector<std::uint64_t> order;
    std::vector<std::uint32_t> rows;
  };
  struct Probe {
    EntryKey key;
    std::uint64_t nOrder;
  };

  EntryKey KeyOf(std::uint32_t nRow, const std::vector<ResultRow>& rows) const {
    const ResultRow::Entry& e = rows[nRow].entry[static_cast<std::size_t>(m_nType)];
    return EntryKey{-e.nValue, e.tAt, rows[nRow].nPlayer, nRow};
  }
  std::uint64_t OrderOf(const EntryKey& key) const;
  Probe ProbeOf(std::uint32_t nRow, const std::vector<ResultRow>& rows) const {
    EntryKey key = KeyOf(nRow, rows);
    return Probe{key, OrderOf(key)};
  }
  // The block a key belongs in (the last one whose first key is not above it).
  std::size_t BlockOf(const EntryKey& key) const;
  // Entries of the block that sort before the probe.
  std::size_t PositionIn(std::size_t nBlock, const Probe& probe, const std::vector<ResultRow>& rows) const;
  void AddSize(std::size_t nBlock, std::int64_t nDelta);
  std::int64_t SizeBefore(std::size_t nBlock) const;
  // Rebuilds the size tree after blocks were split, merged or dropped.
  void Reindex();

  int m_nType;
  std::size_t m_nBlock;
  std::size_t m_nSize = 0;
  std::int64_t m_tBase = 0;  // time the packed times count from, fixed while the board has entries
  std::vector<Block> m_blocks;
  std::vector<EntryKey> m_first;        // first key of each block
  std::vector<std::int64_t> m_fenwick;  // block sizes, 1-based Fenwick tree
};

// The three boards of one calendar day and the results behind them, by player
// number (the store's dense numbering of players).
class DayBoards {
 public:
  DayBoards();
  std::optional<DayResult> Find(std::uint32_t nPlayer) const;
  // Stores the merged result of a player and moves its board entries.
  void Put(std::uint32_t nPlayer, const DayResult& result);
  // 1-based rank of the player on a board, 0 when it has no result that day.
  std::int64_t RankOf(int nType, std::uint32_t nPlayer) const;
  // Players from the top of a board, with their results, at most nCount.
  std::vector<const ResultRow*> Top(int nType, std::size_t nCount) const;
  std::size_t Players() const { return m_rows.size(); }
  std::size_t BoardSize(int nType) const { return m_boards[static_cast<std::size_t>(nType)].Size(); }
  // Replaces the day with these results, one per player (start-up), with room for
  // nRoom results before the table grows; the boards are sorted once instead of
  // growing entry by entry.
  void Load(const std::vector<ResultRow>& rows, std::size_t nRoom = 0);
  // For tests: smaller blocks, so few entries already split and merge them.
  explicit DayBoards(std::size_t nBlock);

 private:
  const ResultRow* RowOf(std::uint32_t nPlayer) const;

  std::vector<std::uint32_t> m_rowOf;  // by player: row + 1, 0 without a result
  std::vector<ResultRow> m_rows;
  std::array<RankBoard, RANK_TYPE_COUNT> m_boards;
};

}  // namespace gw::server
