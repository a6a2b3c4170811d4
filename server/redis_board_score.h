#pragma once
// Where an entry sits on a Redis board: its score. Better entries have lower scores;
// entries of equal value are ordered by their time, the earlier first.
#include <cstdint>
#include <string>

namespace gw::server {

// Minus the value, plus the entry's time as a fraction below one: entries of equal
// value then differ in score, so Redis's rank walk (and its inserts) compare scores
// alone instead of the members' strings at every tie. The fraction holds as many
// leading bits of the time since two days before the board's day as the double has
// beside the value: whole microseconds for values below 2^14, fewer above, none near
// 2^53. Entries whose scores are still equal are ordered by their members, which
// start with the full time, so the order is the same as by value and time alone.
// nDay is the board's day as yyyymmdd.
double BoardScore(int nDay, std::int64_t nValue, std::int64_t tAt);
// The score as ZADD takes it: the shortest text that reads back as exactly this score.
std::string BoardScoreText(double score);

}  // namespace gw::server
