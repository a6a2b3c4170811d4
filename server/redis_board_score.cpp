#include "server/redis_board_score.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>

#include "server/clock.h"

namespace gw::server {

namespace {

// Microseconds of time the fraction can tell apart: about six days.
constexpr int TIME_BITS = 39;
// The largest value whose negation every double holds exactly.
constexpr std::int64_t EXACT_LIMIT = std::int64_t{1} << 53;

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

double BoardScore(int nDay, std::int64_t nValue, std::int64_t tAt) {
  if (nValue < 0 || nValue >= EXACT_LIMIT) return -static_cast<double>(nValue);
  // A sum of magnitude below 2^b is exact in steps of 2^(b - 53).
  const int fraction = std::min(53 - static_cast<int>(std::bit_width(static_cast<std::uint64_t>(nValue))), TIME_BITS);
  if (fraction <= 0) return -static_cast<double>(nValue);
  // From two days before the day's UTC midnight, so any zone's local day lies inside.
  const std::int64_t origin =
      (DaysFromCivil(nDay / 10000, static_cast<unsigned>(nDay / 100 % 100), static_cast<unsigned>(nDay % 100)) - 2) *
      MICROS_PER_DAY;
  constexpr std::uint64_t last = (std::uint64_t{1} << TIME_BITS) - 1;
  // Times outside the window take its nearest end: still in order, ties left to the members.
  const std::uint64_t since =
      tAt <= origin ? 0 : std::min(static_cast<std::uint64_t>(tAt) - static_cast<std::uint64_t>(origin), last);
  const std::uint64_t slot = since >> (TIME_BITS - fraction);
  return -static_cast<double>(nValue) + std::ldexp(static_cast<double>(slot), -fraction);
}

std::string BoardScoreText(double score) {
  // The shortest text that reads back as the same double: Redis and the scripts parse
  // every score they are sent, and short ones parse fastest.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, score).ptr;
  return std::string(buf, end);
}

}  // namespace gw::server
