#include "server/rank_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace gw::server {
namespace {

DayResult Result(std::int64_t score, std::int64_t kill, std::int64_t time, std::int64_t at) {
  DayResult r;
  r.nLevel = 1;
  r.nValue = {score, kill, time};
  r.tAt = {at, at, at};
  return r;
}

TEST(MergeDayResult, KeepsTheHigherValuePerTypeAndTheEarlierTimeOnEqualValues) {
  DayResult stored = Result(100, 5, 60, 10);
  DayResult merged = MergeDayResult(&stored, Result(90, 8, 60, 20));
  EXPECT_EQ(merged.nValue, (std::array<std::int64_t, 3>{100, 8, 60}));
  EXPECT_EQ(merged.tAt, (std::array<std::int64_t, 3>{10, 20, 10}));
}

std::vector<std::uint32_t> TopPlayers(const DayBoards& day, int type, std::size_t n) {
  std::vector<std::uint32_t> players;
  for (const ResultRow* row : day.Top(type, n)) players.push_back(row->nPlayer);
  return players;
}

TEST(DayBoards, EqualResultsRankTheEarlierOneHigher) {
  DayBoards day;
  day.Put(7, Result(50, 0, 0, 300));
  day.Put(8, Result(50, 0, 0, 100));
  day.Put(9, Result(80, 0, 0, 200));
  EXPECT_EQ(TopPlayers(day, 0, 10), (std::vector<std::uint32_t>{9, 8, 7}));
  EXPECT_EQ(day.RankOf(0, 7), 3);
  EXPECT_EQ(day.RankOf(0, 5), 0);
}

TEST(DayBoards, AnImprovedResultMovesInsteadOfAddingAnEntry) {
  DayBoards day;
  day.Put(1, Result(10, 0, 0, 1));
  day.Put(2, Result(20, 0, 0, 2));
  DayResult stored = *day.Find(1);
  day.Put(1, MergeDayResult(&stored, Result(30, 0, 0, 3)));
  EXPECT_EQ(day.BoardSize(0), 2u);
  EXPECT_EQ(TopPlayers(day, 0, 10), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(day.BoardSize(2), 2u);
}

// The blocked boards must agree with a plain sort after any mix of updates: small
// blocks make a few hundred players split, merge and empty blocks all the time, and
// a day loaded at start-up must go on exactly like one that grew entry by entry.
TEST(DayBoards, AgreesWithSortingAfterRandomUpdates) {
  constexpr std::uint32_t PLAYERS = 600;
  for (std::size_t block : {std::size_t{2}, std::size_t{8}, RankBoard::BLOCK}) {
    SCOPED_TRACE("block " + std::to_string(block));
    std::mt19937 rng(42);
    DayBoards day(block);
    std::vector<DayResult> truth(PLAYERS);
    std::vector<bool> present(PLAYERS, false);
    auto check = [&](const DayBoards& boards) {
      for (int t = 0; t < 3; ++t) {
        std::vector<std::uint32_t> order;
        for (std::uint32_t p = 0; p < PLAYERS; ++p) {
          if (present[p]) order.push_back(p);
        }
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
          return std::make_tuple(-truth[a].nValue[t], truth[a].tAt[t], a) <
                 std::make_tuple(-truth[b].nValue[t], truth[b].tAt[t], b);
        });
        ASSERT_EQ(boards.BoardSize(t), order.size());
        ASSERT_EQ(TopPlayers(boards, t, 49), std::vector<std::uint32_t>(order.begin(), order.begin() + std::min<std::size_t>(49, order.size())));
        for (std::size_t i = 0; i < order.size(); ++i) {
          ASSERT_EQ(boards.RankOf(t, order[i]), static_cast<std::int64_t>(i + 1)) << "type " << t;
        }
      }
    };
    for (int step = 0; step < 20000; ++step) {
      // Values from a narrow range and shared times give many ties, broken by the
      // player; the wide range moves entries far.
      // Values past 2^26 and times days apart cannot be packed into an entry's
      // order word and take the slow comparison.
      const std::int64_t range = step % 11 == 0 ? std::int64_t{1} << 40 : step % 3 == 0 ? 1000000 : 40;
      const std::int64_t at = 1'800'000'000'000'000 + step / 7 + (step % 13 == 0 ? std::int64_t{1} << 40 : 0);
      auto p = static_cast<std::uint32_t>(rng() % (step < 10000 ? PLAYERS : PLAYERS / 3));
      DayResult sent = Result(static_cast<std::int64_t>(rng() % range), static_cast<std::int64_t>(rng() % range),
                              static_cast<std::int64_t>(rng() % range), at);
      auto stored = day.Find(p);
      DayResult merged = MergeDayResult(stored ? &*stored : nullptr, sent);
      truth[p] = merged;
      present[p] = true;
      day.Put(p, merged);
      if (step % 5000 == 4999) check(day);
    }
    std::vector<ResultRow> rows;
    for (std::uint32_t p = 0; p < PLAYERS; ++p) {
      if (present[p]) rows.push_back(ResultRow::Pack(p, truth[p]));
    }
    DayBoards loaded(block);
    loaded.Load(std::move(rows));
    check(loaded);
    for (std::uint32_t p = 0; p < PLAYERS; p += 3) {
      truth[p] = MergeDayResult(&truth[p], Result(2000000, 0, 50, 1'800'000'000'099'999));
      present[p] = true;
      loaded.Put(p, truth[p]);
    }
    check(loaded);
  }
}

}  // namespace
}  // namespace gw::server
