/*
 * Checks the two stages of reading server text, using plain strings without a channel or session.
 * ParseReply splits a reply at "|" into a decimal id and one payload; ParseRankReply then splits a
 * rank payload into lines and each line at "!". They report bad input differently: the first
 * returns no value, the second sets bOk to false, explains why in strError and returns no entries.
 */
#include "net/reply_parser.h"

#include <gtest/gtest.h>

#include "net/rank_reply.h"

namespace gw {
namespace {

TEST(ReplyParser, IdAndPayload) {
  struct Case {
    const char* szReply;
    std::int32_t nID;
    const char* szPayload;
  };
  // The last row is the largest 32-bit signed number and must still be accepted. A payload is kept
  // exactly as sent, so the "?" and "=" of the store address survive.
  const Case cases[] = {
      {"1002", 1002, ""},                  // no "|": empty payload
      {"0|999", 0, "999"},
      {"1001|first|second", 1001, "first"},  // only the second part is kept
      {"1004|", 1004, ""},
      {"-1|x", -1, "x"},
      {" 1003 \n", 1003, ""},              // blanks around the id are fine
      {"0|https://store/x?id=1", 0, "https://store/x?id=1"},
      {"2147483647|", 2147483647, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szReply);
    auto reply = ParseReply(c.szReply);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->nMsgID, c.nID);
    EXPECT_EQ(reply->strPayload, c.szPayload);
  }
}

TEST(ReplyParser, NonDecimalIdIsDropped) {
  // The whole first part has to be one number. "10a" and "1.5" are refused instead of being read
  // as 10 and 1, "1 2" shows that blanks are tolerated only around the digits, and 2147483648 is
  // one too large for 32 bits.
  for (const char* szReply : {"", "|1001", "abc|x", "10a|x", "1.5|x", "0x10|x", "+-1|x",
                              "2147483648|x", "<html>error</html>", "1 2|x"}) {
    SCOPED_TRACE(szReply);
    EXPECT_FALSE(ParseReply(szReply).has_value());
  }
}

TEST(RankReply, LinesAndFields) {
  // The second argument caps the number of entries. Fields are separated by "!" alone, so the
  // blank in "Top One" stays part of the name.
  const auto reply = ParseRankReply("7!Me!12!3!45000!310!905\n1!Top One!30!0!99000!999!3600\n", 50);
  ASSERT_TRUE(reply.bOk);
  ASSERT_EQ(reply.entries.size(), 2u);
  const RankReplyLine& me = reply.entries[0];
  EXPECT_EQ(me.nRank, 7);
  EXPECT_EQ(me.strRankName, "Me");
  EXPECT_EQ(me.nRankLv, 12);
  EXPECT_EQ(me.nRankChar, 3);
  EXPECT_EQ(me.nRankScore, 45000);
  EXPECT_EQ(me.nRankKill, 310);
  EXPECT_EQ(me.nRankTime, 905);
  EXPECT_EQ(reply.entries[1].strRankName, "Top One");
}

// A line counts once its newline has been seen. Text after the last newline is dropped without
// being parsed, which is why a payload with no newline gives 0 entries and is still a success.
TEST(RankReply, LineCounting) {
  struct Case {
    const char* szName;
    std::string strPayload;
    std::size_t nEntries;
  };
  auto line = [](int n) { return std::to_string(n) + "!p" + std::to_string(n) + "!1!0!1!1!1\n"; };
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += line(i);
  const Case cases[] = {
      {"own line only", line(5), 1},
      {"last line without newline is lost", line(5) + "1!top!1!0!1!1!1", 1},
      {"no newline at all", "1!top!1!0!1!1!1", 0},
      {"empty", "", 0},
      {"windows line ends", "1!a!1!0!1!1!1\r\n2!b!1!0!1!1!1\r\n", 2},
      {"extra fields ignored", "1!a!1!0!1!1!1!extra\n", 1},
      {"more than fifty lines", sixty, 50},
      {"damaged line past the cap is never read", sixty + "garbage\n", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    const auto reply = ParseRankReply(c.strPayload, 50);
    EXPECT_TRUE(reply.bOk) << reply.strError;
    EXPECT_EQ(reply.entries.size(), c.nEntries);
  }
  EXPECT_EQ(ParseRankReply(sixty, 50).entries.back().strRankName, "p49");
}

TEST(RankReply, DamagedReplyIsRefusedWhole) {
  struct Case {
    const char* szPayload;
    const char* szError;
  };
  // Lines are numbered from 1 and the error names the field at fault. An empty line that ends in a
  // newline counts as one empty field, hence "found 1". A number too large for its field gets the
  // same message as text.
  const Case cases[] = {
      {"1!a!1!0!1!1!1\n1!b!1!0\n", "line 2: expected 7 fields, found 4"},
      {"1!a!1!0!1!1!1\n\n", "line 2: expected 7 fields, found 1"},
      {"x!a!1!0!1!1!1\n", "line 1: rank is not a number"},
      {"1!a!1!0!1!1!99999999999\n", "line 1: time is not a number"},
      {"1!a!!0!1!1!1\n", "line 1: level is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szPayload);
    const auto reply = ParseRankReply(c.szPayload, 50);
    EXPECT_FALSE(reply.bOk);
    EXPECT_TRUE(reply.entries.empty());
    EXPECT_EQ(reply.strError, c.szError);
  }
}

}  // namespace
}  // namespace gw
