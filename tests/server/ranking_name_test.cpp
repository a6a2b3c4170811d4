#include "server/ranking_name.h"

#include <gtest/gtest.h>

namespace gw::server {
namespace {

TEST(RankingName, AcceptsLettersOfAnyScriptDigitsAndTheFewMarks) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"Bob", "Bob"},
      {"  Bob  ", "Bob"},
      {"Tom & Jerry", "Tom & Jerry"},
      {"a_b-c.d", "a_b-c.d"},
      {"좀비사냥꾼", "좀비사냥꾼"},
      {"Zoë 42", "Zoë 42"},
      {"Ωmega", "Ωmega"},
      {"ab", "ab"},
      {"abcdefghijkl", "abcdefghijkl"},          // 12 characters
      {"가나다라마바사아자차카타", "가나다라마바사아자차카타"},  // 12 Hangul syllables, 36 bytes
  };
  for (const Case& c : cases) {
    auto name = CheckRankingName(c.typed);
    ASSERT_TRUE(name) << c.typed;
    EXPECT_EQ(name->strName, c.shown);
  }
}

TEST(RankingName, RefusesWhatWouldBreakTheBoardOrIsNotAName) {
  const std::string cases[] = {
      "a",                   // too short
      "   a   ",             // too short once trimmed
      "",
      "abcdefghijklm",       // 13 characters
      "bad!name",            // field separator of the ranking reply
      "bad|name",            // reply separator
      "bad\nname",
      "bad\tname",
      std::string("ab\0cd", 5),
      "ab\x7f" "cd",
      "robert'); DROP TABLE players;--",
      "semi;colon",
      "<script>",
      "smile\xF0\x9F\x98\x80",  // emoji
      "ab\xC0\xAF",              // overlong "/"
      "ab\xED\xA0\x80",          // surrogate
      "ab\xE0\xA4",              // truncated sequence
      "ab\x80",                  // lone continuation byte
      "ab\xF5\x80\x80\x80",      // past U+10FFFF
  };
  for (const std::string& c : cases) EXPECT_FALSE(CheckRankingName(c)) << c;
}

TEST(RankingName, KeyIgnoresCase) {
  EXPECT_EQ(CheckRankingName("BoB")->strKey, CheckRankingName("bob")->strKey);
  EXPECT_EQ(CheckRankingName("ÄRGER")->strKey, CheckRankingName("ärger")->strKey);
  EXPECT_NE(CheckRankingName("bob")->strKey, CheckRankingName("bobby")->strKey);
}

}  // namespace
}  // namespace gw::server
