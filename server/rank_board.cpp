/*
 * Keeps one day's results and ranks them separately by type. DayBoards holds a row per player and
 * hands its boards just row indexes; a RankBoard keeps these sorted in blocks, with the first key
 * of each block in m_first to find the block and a Fenwick tree of block sizes to count what lies
 * before it. Boards read values from the shared rows, so a row may change only while it is off the
 * boards that rank by the changed entry. Put keeps that order, and Load rebuilds everything at
 * once.
 */
#include "server/rank_board.h"

#include <algorithm>
#include <thread>

#include "server/huge_pages.h"

namespace gw::server {

// Level and character come from the newer result, while each type keeps its better value. On a tie
// the stored time stays: 500 at time 10 followed by 500 at time 20 remains 500 at 10, but 600 at
// 20 replaces it.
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

DayResult ResultRow::Unpack() const {
  DayResult r;
  r.nLevel = nLevel;
  r.nCharacter = nCharacter;
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    r.nValue[t] = entry[t].nValue;
    r.tAt[t] = entry[t].tAt;
  }
  return r;
}

ResultRow ResultRow::Pack(std::uint32_t nPlayer, const DayResult& r) {
  ResultRow row;
  row.nPlayer = nPlayer;
  // Level and character must lie within 0 to 65535 to come back unchanged from Unpack.
  row.nLevel = static_cast<std::uint16_t>(r.nLevel);
  row.nCharacter = static_cast<std::uint16_t>(r.nCharacter);
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) row.entry[t] = {r.nValue[t], r.tAt[t]};
  return row;
}

// Packs value and time into one integer that sorts like the key: the value is inverted into the
// high bits, so a higher one gives a smaller number, and the time since m_tBase fills the low
// bits, so the earlier of two equal values comes first. Whatever does not fit becomes UNPACKED and
// is compared by its full key.
std::uint64_t RankBoard::OrderOf(const EntryKey& key) const {
  constexpr std::int64_t VALUE_LIMIT = (std::int64_t{1} << VALUE_BITS) - 1;
  constexpr std::int64_t TIME_LIMIT = (std::int64_t{1} << TIME_BITS) - 1;  // keeps the top pattern free
  const std::int64_t value = -key.nNegValue;
  if (value < 0 || value >= VALUE_LIMIT) return UNPACKED;
  if (key.tAt < m_tBase || key.tAt - m_tBase >= TIME_LIMIT) return UNPACKED;
  return static_cast<std::uint64_t>(VALUE_LIMIT - 1 - value) << TIME_BITS | static_cast<std::uint64_t>(key.tAt - m_tBase);
}

std::size_t RankBoard::BlockOf(const EntryKey& key) const {
  // Finds the last block whose first key is not after this one. With first keys A < B < C, B
  // itself gives block 1, and a key before A gives block 0.
  auto it = std::upper_bound(m_first.begin(), m_first.end(), key);
  return it == m_first.begin() ? 0 : static_cast<std::size_t>(it - m_first.begin()) - 1;
}

std::size_t RankBoard::PositionIn(std::size_t nBlock, const Probe& probe, const std::vector<ResultRow>& rows) const {
  const Block& block = m_blocks[nBlock];
  auto before = [&](std::size_t i) {
    const std::uint64_t order = block.order[i];
    // Differing packed orders settle the comparison without touching the rows. Equal ones, or an
    // UNPACKED on either side, need the full key.
    if (order != UNPACKED && probe.nOrder != UNPACKED && order != probe.nOrder) return order < probe.nOrder;
    return KeyOf(block.rows[i], rows) < probe.key;
  };
  std::size_t lo = 0;
  std::size_t n = block.rows.size();
  while (n > 0) {
    std::size_t half = n / 2;
    if (before(lo + half)) {
      lo += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return lo;
}

void RankBoard::AddSize(std::size_t nBlock, std::int64_t nDelta) {
  // Adding the lowest set bit climbs to each node that covers the block: with 8 blocks, block 2
  // updates nodes 3, 4 and 8, stored one lower.
  for (std::size_t i = nBlock + 1; i <= m_fenwick.size(); i += i & (~i + 1)) m_fenwick[i - 1] += nDelta;
}

std::int64_t RankBoard::SizeBefore(std::size_t nBlock) const {
  std::int64_t sum = 0;
  // Removing the lowest set bit walks back over disjoint ranges: for block 6, node 6 covers blocks
  // 4 and 5, and node 4 covers blocks 0 to 3.
  for (std::size_t i = nBlock; i > 0; i -= i & (~i + 1)) sum += m_fenwick[i - 1];
  return sum;
}

// Rebuilds the tree in one pass, each node passing its finished sum to its parent, which has a
// higher index. Needed whenever a block is added or removed, as later blocks then change their
// numbers.
void RankBoard::Reindex() {
  m_fenwick.assign(m_blocks.size(), 0);
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    m_fenwick[i] += static_cast<std::int64_t>(m_blocks[i].rows.size());
    std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
    if (parent <= m_fenwick.size()) m_fenwick[parent - 1] += m_fenwick[i];
  }
}

// The row must already hold its new values and must not be on this board yet.
void RankBoard::Insert(std::uint32_t nRow, const std::vector<ResultRow>& rows) {
  ++m_nSize;
  if (m_blocks.empty()) {
    // Times of one day's results lie within hours of each other: count from well before the first.
    m_tBase = KeyOf(nRow, rows).tAt - (std::int64_t{1} << (TIME_BITS - 1));
    const Probe probe = ProbeOf(nRow, rows);
    m_blocks.push_back(Block{{probe.nOrder}, {nRow}});
    m_first.push_back(probe.key);
    Reindex();
    return;
  }
  const Probe probe = ProbeOf(nRow, rows);
  const std::size_t b = BlockOf(probe.key);
  Block& block = m_blocks[b];
  const std::size_t pos = PositionIn(b, probe, rows);
  if (block.rows.size() == block.rows.capacity()) {
    // Grown a little at a time: doubling would leave a million-entry board with
    // megabytes of room it never uses, and copying one block is cheap.
    const std::size_t room = block.rows.size() + std::max<std::size_t>(8, m_nBlock / 4);
    block.order.reserve(room);
    block.rows.reserve(room);
  }
  block.order.insert(block.order.begin() + static_cast<std::ptrdiff_t>(pos), probe.nOrder);
  block.rows.insert(block.rows.begin() + static_cast<std::ptrdiff_t>(pos), nRow);
  // A new front entry arises in the first block, since BlockOf picks a later one only for keys not
  // before its first.
  if (pos == 0) m_first[b] = probe.key;
  if (block.rows.size() <= 2 * m_nBlock) {
    AddSize(b, 1);
    return;
  }
  // Split in halves, so both have room to grow before the next split.
  const auto half = static_cast<std::ptrdiff_t>(m_nBlock);
  // With m_nBlock at 4, the ninth entry splits the block into 4 and 5.
  Block upper{{block.order.begin() + half, block.order.end()}, {block.rows.begin() + half, block.rows.end()}};
  block.order.resize(m_nBlock);
  block.rows.resize(m_nBlock);
  // The key is read before upper is moved from, and m_first gains its entry at the same place as
  // m_blocks to stay in step.
  m_first.insert(m_first.begin() + static_cast<std::ptrdiff_t>(b + 1), KeyOf(upper.rows.front(), rows));
  m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
  Reindex();
}

// The row must still hold the values it was inserted with, as its key is what locates the entry.
void RankBoard::Erase(std::uint32_t nRow, const std::vector<ResultRow>& rows) {
  if (m_blocks.empty()) return;
  const Probe probe = ProbeOf(nRow, rows);
  const std::size_t b = BlockOf(probe.key);
  Block& block = m_blocks[b];
  const std::size_t pos = PositionIn(b, probe, rows);
  if (pos == block.rows.size() || block.rows[pos] != nRow) return;  // not on the board
  block.order.erase(block.order.begin() + static_cast<std::ptrdiff_t>(pos));
  block.rows.erase(block.rows.begin() + static_cast<std::ptrdiff_t>(pos));
  --m_nSize;
  if (block.rows.empty()) {
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
    m_first.erase(m_first.begin() + static_cast<std::ptrdiff_t>(b));
    Reindex();
    return;
  }
  if (pos == 0) m_first[b] = KeyOf(block.rows.front(), rows);
  // A block that has shrunk to a fraction joins its neighbour, so the directory
  // stays short however entries move.
  if (block.rows.size() < m_nBlock / 4 && b + 1 < m_blocks.size() &&
      block.rows.size() + m_blocks[b + 1].rows.size() <= m_nBlock) {
    // Merging into the left block keeps its first key and this reference valid while the right one
    // is erased. With m_nBlock at 8, blocks of 1 and 7 join; 1 and 8 do not.
    Block& next = m_blocks[b + 1];
    block.order.insert(block.order.end(), next.order.begin(), next.order.end());
    block.rows.insert(block.rows.end(), next.rows.begin(), next.rows.end());
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1));
    m_first.erase(m_first.begin() + static_cast<std::ptrdiff_t>(b + 1));
    Reindex();
    return;
  }
  AddSize(b, -1);
}

std::int64_t RankBoard::RankOf(std::uint32_t nRow, const std::vector<ResultRow>& rows) const {
  if (m_blocks.empty()) return 0;
  const Probe probe = ProbeOf(nRow, rows);
  const std::size_t b = BlockOf(probe.key);
  // With 500 entries in earlier blocks and 3 before it in its own, an entry ranks 504th.
  return SizeBefore(b) + static_cast<std::int64_t>(PositionIn(b, probe, rows)) + 1;
}

std::vector<std::uint32_t> RankBoard::Top(std::size_t nCount) const {
  std::vector<std::uint32_t> out;
  out.reserve(std::min(nCount, m_nSize));
  for (const Block& block : m_blocks) {
    for (std::uint32_t r : block.rows) {
      if (out.size() == nCount) return out;
      out.push_back(r);
    }
  }
  return out;
}

void RankBoard::Build(std::vector<std::uint32_t> order, const std::vector<ResultRow>& rows) {
  // Sorting the keys themselves reads each row once instead of at every comparison.
  std::vector<EntryKey> keys;
  keys.reserve(order.size());
  for (std::uint32_t r : order) keys.push_back(KeyOf(r, rows));
  std::sort(keys.begin(), keys.end());
  m_blocks.clear();
  m_first.clear();
  m_nSize = keys.size();
  if (!keys.empty()) {
    std::int64_t earliest = keys.front().tAt;
    for (const EntryKey& k : keys) earliest = std::min(earliest, k.tAt);
    // A loaded day gets later results rather than earlier ones.
    m_tBase = earliest - (std::int64_t{1} << (TIME_BITS - 3));
  }
  // Blocks start at m_nBlock entries, half of what Insert allows before a split.
  for (std::size_t i = 0; i < keys.size(); i += m_nBlock) {
    std::size_t end = std::min(keys.size(), i + m_nBlock);
    Block& block = m_blocks.emplace_back();
    // Room for a quarter more, so that entries moving between blocks seldom make
    // the writer copy one (and leave the old copy in another thread's heap).
    block.order.reserve(end - i + m_nBlock / 4);
    block.rows.reserve(end - i + m_nBlock / 4);
    for (std::size_t k = i; k < end; ++k) {
      block.order.push_back(OrderOf(keys[k]));
      block.rows.push_back(keys[k].nRow);
    }
    m_first.push_back(keys[i]);
  }
  Reindex();
}

DayBoards::DayBoards() : DayBoards(RankBoard::BLOCK) {}

DayBoards::DayBoards(std::size_t nBlock)
    : m_boards{RankBoard(0, nBlock), RankBoard(1, nBlock), RankBoard(2, nBlock)} {}

const ResultRow* DayBoards::RowOf(std::uint32_t nPlayer) const {
  // m_rowOf holds the row index plus one, so that 0 can mean no result today.
  if (nPlayer >= m_rowOf.size() || m_rowOf[nPlayer] == 0) return nullptr;
  return &m_rows[m_rowOf[nPlayer] - 1];
}

std::optional<DayResult> DayBoards::Find(std::uint32_t nPlayer) const {
  const ResultRow* row = RowOf(nPlayer);
  if (row == nullptr) return std::nullopt;
  return row->Unpack();
}

void DayBoards::Put(std::uint32_t nPlayer, const DayResult& result) {
  const ResultRow fresh = ResultRow::Pack(nPlayer, result);
  // Growing to at least double keeps repeated resizing rare as player numbers rise: from 100
  // entries, player 100 leads to 200, player 500 to 501.
  if (nPlayer >= m_rowOf.size()) m_rowOf.resize(std::max<std::size_t>(nPlayer + 1, m_rowOf.size() * 2), 0);
  if (m_rowOf[nPlayer] == 0) {
    m_rows.push_back(fresh);
    const auto row = static_cast<std::uint32_t>(m_rows.size() - 1);
    m_rowOf[nPlayer] = row + 1;
    // The row is in m_rows by now, because Insert reads its key from there.
    for (auto& board : m_boards) board.Insert(row, m_rows);
    return;
  }
  const std::uint32_t row = m_rowOf[nPlayer] - 1;
  std::array<bool, RANK_TYPE_COUNT> moved{};
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    const auto& was = m_rows[row].entry[t];
    moved[t] = was.nValue != fresh.entry[t].nValue || was.tAt != fresh.entry[t].tAt;
    // The old key is still in the row while the entry leaves its board.
    if (moved[t]) m_boards[t].Erase(row, m_rows);
  }
  // Written between the two loops: Erase needs the old values, Insert the new ones. A change of
  // level or character alone moves no entry.
  m_rows[row] = fresh;
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    if (moved[t]) m_boards[t].Insert(row, m_rows);
  }
}

std::int64_t DayBoards::RankOf(int nType, std::uint32_t nPlayer) const {
  if (RowOf(nPlayer) == nullptr) return 0;
  return m_boards[static_cast<std::size_t>(nType)].RankOf(m_rowOf[nPlayer] - 1, m_rows);
}

// The pointers lead into m_rows, so they must not be kept across a Put or Load.
std::vector<const ResultRow*> DayBoards::Top(int nType, std::size_t nCount) const {
  std::vector<const ResultRow*> out;
  for (std::uint32_t r : m_boards[static_cast<std::size_t>(nType)].Top(nCount)) out.push_back(&m_rows[r]);
  return out;
}

void DayBoards::Load(const std::vector<ResultRow>& rows, std::size_t nRoom) {
  m_rows.clear();
  ReserveHuge(m_rows, std::max(nRoom, rows.size()));
  m_rows.assign(rows.begin(), rows.end());
  std::uint32_t maxPlayer = 0;
  for (const ResultRow& r : m_rows) maxPlayer = std::max(maxPlayer, r.nPlayer);
  m_rowOf.clear();
  ReserveHuge(m_rowOf, m_rows.empty() ? 0 : std::size_t{maxPlayer} + 1);
  m_rowOf.assign(m_rows.empty() ? 0 : std::size_t{maxPlayer} + 1, 0);
  std::vector<std::uint32_t> order;
  order.reserve(m_rows.size());
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // Expects a player at most once in rows; a second row would take over this link while both
    // stood on the boards.
    m_rowOf[m_rows[i].nPlayer] = static_cast<std::uint32_t>(i + 1);
    order.push_back(static_cast<std::uint32_t>(i));
  }
  // The three sorts are independent: one thread each shortens the start-up.
  std::array<std::thread, RANK_TYPE_COUNT> threads;
  for (std::size_t t = 0; t < RANK_TYPE_COUNT; ++t) {
    // Each thread writes its own board, copies order and just reads m_rows, so no lock is needed.
    // The joins below must finish before order goes out of scope.
    threads[t] = std::thread([this, t, &order] { m_boards[t].Build(order, m_rows); });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace gw::server
