/*
 * Checks the query-string splitter and the integer parser on literal inputs, where a refusal shows
 * as an empty result rather than a partial or clamped value.
 */
#include "server/query.h"

#include <gtest/gtest.h>

#include <limits>

namespace gw::server {
namespace {

TEST(ParseQuery, DecodesPairsInOrder) {
  auto pairs = ParseQuery("id=ab%20c&name=Tom+%26+Jerry&x=");
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 3u);
  EXPECT_EQ((*pairs)[0].strKey, "id");
  EXPECT_EQ((*pairs)[0].strValue, "ab c");
  EXPECT_EQ((*pairs)[1].strValue, "Tom & Jerry");
  EXPECT_EQ((*pairs)[2].strValue, "");
  // No text is a valid query with no pairs, and a single trailing & adds none.
  EXPECT_TRUE(ParseQuery("")->empty());
  EXPECT_EQ(ParseQuery("a=1&")->size(), 1u);
}

TEST(ParseQuery, RefusesMalformedText) {
  for (const char* q : {"a", "=1", "a=1&&b=2", "a=%", "a=%4", "a=%zz", "a=%00", "%00=1", "&a=1", "a=b\tc", "a=\x7f"}) {
    EXPECT_FALSE(ParseQuery(q)) << q;
  }
  // The explicit length keeps the NUL inside the string; as a plain literal it would end at "a=b",
  // which is well formed.
  EXPECT_FALSE(ParseQuery(std::string("a=b\0c", 5)));
  // Each pair is well formed and a trailing & is accepted, so the count of 17 is what gets
  // refused.
  std::string many;
  for (int i = 0; i < 17; ++i) many += "k" + std::to_string(i) + "=1&";
  EXPECT_FALSE(ParseQuery(many));
  EXPECT_FALSE(ParseQuery("a=" + std::string(MAX_QUERY_LENGTH, 'x')));
}

TEST(ParseInteger, AcceptsOnlyWholeDecimalTextInRange) {
  constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
  constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* text;
    std::int64_t lo, hi;
    std::optional<std::int64_t> expected;
  };
  // Bounds are wide where syntax alone must refuse: 1e3 would fit under 10000.
  // 18446744073709551617 is 2^64 + 1, which would wrap to 1 in unchecked 64-bit arithmetic.
  const Case cases[] = {
      {"0", 0, 10, 0},
      {"10", 0, 10, 10},
      {"11", 0, 10, std::nullopt},
      {"-1", 0, 10, std::nullopt},
      {"-5", -10, 10, -5},
      {"007", 0, 10, 7},
      {"+1", 0, 10, std::nullopt},
      {" 1", 0, 10, std::nullopt},
      {"1 ", 0, 10, std::nullopt},
      {"1e3", 0, 10000, std::nullopt},
      {"0x10", 0, 100, std::nullopt},
      {"", 0, 10, std::nullopt},
      {"-", MIN, MAX, std::nullopt},
      {"9223372036854775807", MIN, MAX, MAX},
      {"-9223372036854775808", MIN, MAX, MIN},
      {"9223372036854775808", MIN, MAX, std::nullopt},
      {"18446744073709551617", MIN, MAX, std::nullopt},
      {"1;DROP TABLE players", MIN, MAX, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.text, c.lo, c.hi), c.expected) << c.text;
}

}  // namespace
}  // namespace gw::server
