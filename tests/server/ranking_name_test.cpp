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

TEST(RankingName, KeyFollowsUnicodeCaseAndLooks) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"BoB", "bob", true},
      {"ÄRGER", "ärger", true},
      {"ΣΣ", "ςς", true},              // full case folding: final and capital sigma are sigma
      {"\u212Aelvin", "kelvin", true},  // the Kelvin sign folds to k
      {"Straße", "STRASSE", true},      // ß folds to ss
      {"Victim", "V\u0456ctim", true},  // Cyrillic i looks like Latin i
      {"Paypal", "\u0420aypal", true},  // Cyrillic Er
      {"b0b", "bob", true},             // a zero looks like an o
      {"bob", "bobby", false},
      {"Alpha", "Bravo", false},
      {"좀비", "좀비왕", false},
  };
  for (const Case& c : cases) {
    auto a = CheckRankingName(c.a);
    auto b = CheckRankingName(c.b);
    ASSERT_TRUE(a && b) << c.a << " / " << c.b;
    EXPECT_EQ(a->strKey == b->strKey, c.same) << c.a << " / " << c.b;
    EXPECT_EQ(a->strName, c.a);  // shown as typed
  }
}

}  // namespace
}  // namespace gw::server
