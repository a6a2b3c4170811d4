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

TEST(DayBoards, EqualResultsRankTheEarlierOneHigher) {
  DayBoards day;
  day.Put(7, Result(50, 0, 0, 300));
  day.Put(8, Result(50, 0, 0, 100));
  day.Put(9, Result(80, 0, 0, 200));
  EXPECT_EQ(day.Board(0).Top(10), (std::vector<std::int64_t>{9, 8, 7}));
  EXPECT_EQ(day.Board(0).RankOf(7, 50, 300), 3);
}

TEST(DayBoards, AnImprovedResultMovesInsteadOfAddingAnEntry) {
  DayBoards day;
  day.Put(1, Result(10, 0, 0, 1));
  day.Put(2, Result(20, 0, 0, 2));
  day.Put(1, MergeDayResult(day.Find(1), Result(30, 0, 0, 3)));
  EXPECT_EQ(day.Board(0).Size(), 2u);
  EXPECT_EQ(day.Board(0).Top(10), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(day.Board(2).Size(), 2u);
}

// The tree must agree with a plain sort after any mix of updates.
TEST(DayBoards, AgreesWithSortingAfterRandomUpdates) {
  std::mt19937 rng(42);
  DayBoards day;
  std::vector<DayResult> truth(200);
  std::vector<bool> present(200, false);
  for (int step = 0; step < 5000; ++step) {
    auto p = static_cast<std::int64_t>(rng() % 200);
    DayResult sent = Result(rng() % 50, rng() % 50, rng() % 50, step);
    DayResult merged = MergeDayResult(present[p] ? &truth[p] : nullptr, sent);
    truth[p] = merged;
    present[p] = true;
    day.Put(p, merged);
  }
  for (int t = 0; t < 3; ++t) {
    std::vector<std::int64_t> order;
    for (std::int64_t p = 0; p < 200; ++p) {
      if (present[p]) order.push_back(p);
    }
    std::sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) {
      auto ka = std::make_tuple(-truth[a].nValue[t], truth[a].tAt[t], a);
      auto kb = std::make_tuple(-truth[b].nValue[t], truth[b].tAt[t], b);
      return ka < kb;
    });
    EXPECT_EQ(day.Board(t).Top(order.size()), order);
    for (std::size_t i = 0; i < order.size(); ++i) {
      const DayResult& r = truth[order[i]];
      ASSERT_EQ(day.Board(t).RankOf(order[i], r.nValue[t], r.tAt[t]), static_cast<std::int64_t>(i + 1));
    }
  }
}

}  // namespace
}  // namespace gw::server
