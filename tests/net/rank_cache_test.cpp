/*
 * Checks how a rank list reply ends up in the DataManager's tables, and how an account's daily
 * best values are reset and raised. Some tests send a request through the fixture's channel and
 * run frames; others hand the payload straight to LoadRankReplyIntoCache. In both cases the row is
 * chosen by dm.m_eRankType, since the payload carries no type, so that field must be set before
 * the reply is handled. The daily best tests need no fixture, as they work on a bare Account and
 * times passed in.
 */
#include "net/rank_cache.h"

#include "net/server_requests.h"
#include "net_fixture.h"

namespace gw {
namespace {

class RankCacheTest : public testing::NetFixture {};

TEST_F(RankCacheTest, RankReplyFillsTheRowOfTheCurrentType) {
  DataManager& dm = data();
  dm.m_eRankType = RANK_TYPE::e_KILL;
  dm.m_RankList[1][2].strRankName = "older";  // beyond the new length: left alone
  // The fields run rank, name, level, character, score, kills, time. The channel strips "1001|",
  // and the rest must land in row 1, the row of e_KILL.
  http->QueueReply("readRankList", "1001|7!Me!12!3!45000!310!905\n1!Top!30!0!99000!999!3600\n");
  SendReadRankList(data(), dm.m_eRankType);
  // Two frames are enough for the reply to arrive and for the channel's reply step to take it.
  Frames(2);
  EXPECT_TRUE(PHP::Instance()->m_bRecvComplete);
  EXPECT_EQ(dm.m_RankLength, (std::array<int32_t, 3>{0, 2, 0}));
  const RankData& me = dm.m_RankList[1][0];
  EXPECT_EQ(me.strRankName, "Me");
  EXPECT_EQ(me.nRank, 7);
  EXPECT_EQ(me.nRankLv, 12);
  EXPECT_EQ(me.nRankChar, 3);
  EXPECT_EQ(me.nRankScore, 45000);
  EXPECT_EQ(me.nRankKill, 310);
  EXPECT_EQ(me.nRankTime, 905);
  EXPECT_EQ(dm.m_RankList[1][1].strRankName, "Top");
  EXPECT_EQ(dm.m_RankList[1][2].strRankName, "older");
  EXPECT_TRUE(IsRankRowEmpty(dm, RANK_TYPE::e_SCORE));
  EXPECT_FALSE(IsRankRowEmpty(dm, RANK_TYPE::e_KILL));
}

TEST_F(RankCacheTest, AtMostFiftyEntriesAreKept) {
  DataManager& dm = data();
  std::string payload;
  // Builds lines numbered 0 to 69. The first 50 are kept, so the last stored name is p49, and the
  // surplus is not an error: the load still returns true.
  for (int i = 0; i < 70; ++i) payload += std::to_string(i) + "!p" + std::to_string(i) + "!1!0!1!1!1\n";
  ASSERT_TRUE(LoadRankReplyIntoCache(dm, payload));
  EXPECT_EQ(dm.m_RankLength[0], 50);
  EXPECT_EQ(dm.m_RankList[0][49].strRankName, "p49");
}

TEST_F(RankCacheTest, DamagedReplyKeepsTheTableAndStillCompletes) {
  DataManager& dm = data();
  ASSERT_TRUE(LoadRankReplyIntoCache(dm, "1!Me!1!0!5!5!5\n"));
  // The first line is well formed but the second has two fields instead of seven. The whole reply
  // is refused, so "Other" must not replace "Me" either.
  http->QueueReply("readRankList", "1001|1!Other!1!0!5!5!5\n2!broken\n");
  SendReadRankList(data(), RANK_TYPE::e_SCORE);
  Frames(2);
  // The lobby still hears the answer, so its loading indicator goes away.
  EXPECT_TRUE(PHP::Instance()->m_bRecvComplete);
  EXPECT_EQ(dm.m_RankLength[0], 1);
  EXPECT_EQ(dm.m_RankList[0][0].strRankName, "Me");
}

TEST_F(RankCacheTest, RankTypeWithoutATableChangesNothing) {
  DataManager& dm = data();
  // e_MAX has no row in the tables. The load must return false before storing anything, and
  // IsRankRowEmpty must answer true for it instead of indexing past the three rows.
  dm.m_eRankType = RANK_TYPE::e_MAX;
  EXPECT_FALSE(LoadRankReplyIntoCache(dm, "1!Me!1!0!5!5!5\n"));
  EXPECT_EQ(dm.m_RankLength, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_TRUE(IsRankRowEmpty(dm, RANK_TYPE::e_MAX));
}

TEST_F(RankCacheTest, ClearEmptiesAllThreeRows) {
  DataManager& dm = data();
  for (RANK_TYPE t : {RANK_TYPE::e_SCORE, RANK_TYPE::e_KILL, RANK_TYPE::e_TIME}) {
    dm.m_eRankType = t;
    ASSERT_TRUE(LoadRankReplyIntoCache(dm, "1!Me!1!0!5!5!5\n2!You!1!0!5!5!5\n"));
  }
  ClearRankCache(dm);
  EXPECT_EQ(dm.m_RankLength, (std::array<int32_t, 3>{0, 0, 0}));
  for (RANK_TYPE t : {RANK_TYPE::e_SCORE, RANK_TYPE::e_KILL, RANK_TYPE::e_TIME})
    EXPECT_TRUE(IsRankRowEmpty(dm, t));
  // Lengths of 0 alone would not show this: a shorter load leaves old entries behind its new
  // length, so clearing has to wipe the entries as well.
  EXPECT_EQ(dm.m_RankList[2][1].strRankName, "");
}

// What counts is the calendar date, not the time between the two moments. From 23:59 to 00:01 is
// two minutes and resets, while 00:05 to 23:59 on one day does not. Any difference counts,
// including a clock that went backwards.
TEST(DailyBest, ResetOnlyWhenTheDateChanges) {
  struct Case {
    const char* szName;
    DateTime tRank;
    DateTime tNow;
    bool bReset;
  };
  // The result of FromCivil is dereferenced at once, so the table may hold only real calendar
  // dates.
  const auto at = [](int y, int mo, int d, int h, int mi) { return *DateTime::FromCivil(y, mo, d, h, mi); };
  const Case cases[] = {
      {"same day", at(2026, 12, 23, 0, 5), at(2026, 12, 23, 23, 59), false},
      {"next day, minutes apart", at(2026, 12, 23, 23, 59), at(2026, 12, 24, 0, 1), true},
      {"same date a year later", at(2025, 12, 23, 9, 0), at(2026, 12, 23, 9, 0), true},
      {"never played", DateTime::MinValue(), at(2026, 12, 23, 9, 0), true},
      {"clock set back a day", at(2026, 12, 24, 9, 0), at(2026, 12, 23, 9, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    Account account;
    account.m_nScore = 100;
    account.m_nKills = 10;
    account.m_nTime = 60;
    account.m_tRankTime = c.tRank;
    EXPECT_EQ(ResetDailyBestIfNewDay(account, c.tNow), c.bReset);
    EXPECT_EQ(account.m_nScore, c.bReset ? 0 : 100);
    EXPECT_EQ(account.m_nKills, c.bReset ? 0 : 10);
    EXPECT_EQ(account.m_nTime, c.bReset ? 0 : 60);
    // A reset moves the stamp to the current time, so a second call on the same day keeps the
    // values. Without a reset the old stamp stays, even if hours have passed.
    EXPECT_EQ(account.m_tRankTime, c.bReset ? c.tNow : c.tRank);
  }
}

// The three values are compared separately: 400 does not beat 500, 20 equals 20, and 900 replaces
// 300. The stored best can therefore combine results of different runs.
TEST(DailyBest, RaisedValueByValueWhenAtLeastAsLarge) {
  Account account;
  account.m_nScore = 500;
  account.m_nKills = 20;
  account.m_nTime = 300;
  RaiseDailyBest(account, 400, 20, 900);
  EXPECT_EQ(account.m_nScore, 500);
  EXPECT_EQ(account.m_nKills, 20);
  EXPECT_EQ(account.m_nTime, 900);
}

}  // namespace
}  // namespace gw
