#include "server/redis_board_score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gw::server {
namespace {

constexpr int DAY = 20261223;
constexpr std::int64_t MIDNIGHT = 1797984000LL * 1000000LL;  // 2026-12-23 00:00 UTC
constexpr std::int64_t TOP = (std::int64_t{1} << 53) - 1;    // the largest value a result may carry

struct Entry {
  std::int64_t nValue;
  std::int64_t tAt;
};

// Entries from best to worst, each case a stretch of the value range where a score
// built carelessly would round two values together or let the time reorder them.
TEST(BoardScore, FollowsValueThenTimeAcrossTheWholeRange) {
  const std::vector<std::vector<Entry>> cases = {
      // Small values: whole microseconds apart still differ.
      {{3, MIDNIGHT}, {2, MIDNIGHT}, {2, MIDNIGHT + 1}, {2, MIDNIGHT + 86'399'999'999}, {1, MIDNIGHT - 1}, {0, MIDNIGHT}},
      // The latest time of a value stays better than the earliest of the next lower one.
      {{1'000'001, MIDNIGHT + 86'399'999'999}, {1'000'000, MIDNIGHT - 2 * 86'400'000'000LL}, {999'999, 0}},
      // Around powers of two, where the step of the fraction changes.
      {{(1LL << 40) + 1, MIDNIGHT}, {1LL << 40, MIDNIGHT + 86'399'999'999}, {(1LL << 40) - 1, MIDNIGHT}},
      // Near the top, where no fraction is left.
      {{TOP, MIDNIGHT}, {TOP - 1, 0}, {TOP - 2, MIDNIGHT + 1}, {(1LL << 52) + 1, MIDNIGHT}, {1LL << 52, MIDNIGHT}},
      // Times outside the day's window are clamped, never wrapped.
      {{7, INT64_MIN}, {7, MIDNIGHT}, {7, INT64_MAX}, {6, INT64_MIN}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    for (std::size_t i = 1; i < cases[c].size(); ++i) {
      const Entry& better = cases[c][i - 1];
      const Entry& worse = cases[c][i];
      const double a = BoardScore(DAY, better.nValue, better.tAt);
      const double b = BoardScore(DAY, worse.nValue, worse.tAt);
      if (better.nValue != worse.nValue) {
        EXPECT_LT(a, b) << "case " << c << " entry " << i;
      } else {
        EXPECT_LE(a, b) << "case " << c << " entry " << i;
      }
    }
  }
}

// What the score is for: equal values a day's results apart are told apart by the
// score, and a score passes through ZADD's text unchanged.
TEST(BoardScore, SeparatesTiesOfTheDayAndSurvivesItsText) {
  for (std::int64_t value : {std::int64_t{0}, std::int64_t{3000}, std::int64_t{7200}, std::int64_t{5'000'000}}) {
    const double early = BoardScore(DAY, value, MIDNIGHT + 1'000'000);
    const double late = BoardScore(DAY, value, MIDNIGHT + 2'000'000);
    EXPECT_LT(early, late) << value;
    EXPECT_EQ(std::stod(BoardScoreText(late)), late) << value;
  }
  EXPECT_EQ(BoardScore(DAY, TOP, MIDNIGHT), -static_cast<double>(TOP));
  EXPECT_EQ(std::stod(BoardScoreText(BoardScore(DAY, TOP - 1, MIDNIGHT))), -static_cast<double>(TOP - 1));
}

}  // namespace
}  // namespace gw::server
