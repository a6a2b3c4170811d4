/*
 * Drives a single PHP channel by hand, with no world or session around it. SendPacket hands a URL
 * to the recording HTTP client, the test queues a reply or failure under part of that URL, and
 * Tick is what moves time and replies forward. An answer takes two ticks: the first makes it fresh
 * through m_bRecvMsg, the second lets the reply step consume it and settle the other flags. The
 * tests read and clear those public flags directly, as the game's screens do.
 */
#include "net/php.h"

#include <gtest/gtest.h>

#include "platform/http/http_service.h"
#include "platform/http/recording_http_client.h"

namespace gw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PHPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client is owned by the HTTP service, so http is a borrowed pointer. The downcast holds
    // because the object just handed over is a RecordingHttpClient.
    http = static_cast<RecordingHttpClient*>(&SetHttpClient(std::make_unique<RecordingHttpClient>()));
  }
  // php is a member and is destroyed after TearDown, so its destructor runs when the recording
  // client has already been replaced.
  void TearDown() override { SetHttpClient(nullptr); }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) php.Tick(dt);
  }
  // Runs frames until the given number of seconds has passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  RecordingHttpClient* http = nullptr;
  PHP php;
};

TEST_F(PHPTest, RepliesAreParsedAndProtocolIdsComplete) {
  struct Case {
    const char* szBody;
    std::int32_t nID;
    const char* szPayload;
    bool bComplete;
  };
  // Ids 1002 to 1004 complete here, while 0 and the neighbours 1000 and 1005 do not. Text after a
  // second "|" is dropped, so "1004|first|second|third" yields "first".
  const Case cases[] = {
      {"1002", 1002, "", true},                 // id alone: empty payload
      {"0|999", 0, "999", false},               // plain status, payload still readable
      {"1004|first|second|third", 1004, "first", true},
      {"1003|", 1003, "", true},
      {"1000|x", 1000, "x", false},
      {"1005|x", 1005, "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szBody);
    // A true left by the previous case would fail the check made after the first frame, so the
    // flag starts from false.
    php.m_bRecvComplete = false;
    http->QueueReply("a.php", c.szBody);
    // Passing false makes the request timed, which sets m_bPacketSend and gives the later check
    // that it was cleared a meaning.
    php.SendPacket("http://h/gravewick/a.php?id=1", false);
    Frames(1);  // the reply arrives: fresh for the screens of the next frame
    EXPECT_TRUE(php.m_bRecvMsg);
    EXPECT_EQ(php.m_nMsgID, c.nID);
    EXPECT_EQ(php.GetReqMsg(), c.szPayload);
    EXPECT_FALSE(php.m_bRecvComplete);
    Frames(1);  // the channel's reply step takes it
    EXPECT_FALSE(php.m_bRecvMsg);
    EXPECT_FALSE(php.m_bPacketSend);
    EXPECT_EQ(php.m_bRecvComplete, c.bComplete);
    EXPECT_EQ(php.GetReqMsg(), c.szPayload);
  }
}

TEST_F(PHPTest, ReplyWithoutADecimalIdSetsNothing) {
  // 7 is a marker: finding it unchanged proves that the unreadable reply did not write the id.
  // WaitCount still falls to 0, because a finished transfer ends the wait whether or not its text
  // can be used.
  php.m_nMsgID = 7;
  http->QueueReply("a.php", "<html>oops</html>");
  php.SendPacket("http://h/gravewick/a.php", true);
  Frames(3);
  EXPECT_FALSE(php.m_bRecvMsg);
  EXPECT_FALSE(php.m_bRecvComplete);
  EXPECT_EQ(php.m_nMsgID, 7);
  EXPECT_EQ(php.WaitCount(), 0u);
}

TEST_F(PHPTest, TimedRequestWithoutReplyRaisesNoAnswerOnceAfterTwentySeconds) {
  php.SendPacket("http://h/gravewick/updateRank.php?id=1", false);
  EXPECT_TRUE(php.m_bPacketSend);
  // At 60 frames a second this is 1194 ticks, or 19.9 s. The 12 ticks that follow bring the total
  // to 20.1 s, so the two checks close in on the 20 second limit from both sides.
  Seconds(19.9f);
  EXPECT_FALSE(php.m_bNoAnswer);
  Seconds(0.2f);
  EXPECT_TRUE(php.m_bNoAnswer);
  EXPECT_FALSE(php.m_bPacketSend);
  EXPECT_EQ(php.m_fSendTime, 0.0f);
  php.m_bNoAnswer = false;  // the lobby reports it and clears it
  // Three times the limit passes with no request outstanding. Expiry cleared m_bPacketSend, so the
  // timer no longer runs and the flag is not raised again.
  Seconds(60.0f);
  EXPECT_FALSE(php.m_bNoAnswer);
}

TEST_F(PHPTest, UntimedRequestNeverRaisesNoAnswer) {
  php.SendPacket("http://h/gravewick/updateMoney.php?id=1", true);
  EXPECT_FALSE(php.m_bPacketSend);
  Seconds(60.0f);
  EXPECT_FALSE(php.m_bNoAnswer);
}

// Neither a failed transfer nor an unreadable reply reports anything itself or stops the timer.
// The screen hears of both through the same time limit as plain silence.
TEST_F(PHPTest, TimedRequestThatFailsOrIsUnreadableStillEndsInNoAnswer) {
  struct Case {
    const char* szName;
    bool bTransportError;
  };
  for (const Case& c : {Case{"transport error", true}, Case{"non-decimal id", false}}) {
    SCOPED_TRACE(c.szName);
    // The first case ends with the flag raised, so it is cleared before the second begins.
    php.m_bNoAnswer = false;
    if (c.bTransportError) {
      http->QueueFailure("readRankList", "connection refused");
    } else {
      http->QueueReply("readRankList", "oops|1");
    }
    php.SendPacket("http://h/gravewick/readRankList.php?id=1&option=0", false);
    Frames(2);
    EXPECT_FALSE(php.m_bRecvMsg);
    EXPECT_FALSE(php.m_bNoAnswer);
    Seconds(20.1f);
    EXPECT_TRUE(php.m_bNoAnswer);
  }
}

// Expiry raises the flag but does not abandon the transfer. The reply queued at 20.5 s still
// reaches the waiting request, completes it and withdraws the no-answer state.
TEST_F(PHPTest, LateReplyAfterTheTimerIsStillHandled) {
  php.SendPacket("http://h/gravewick/updateName.php?id=1&name=a", false);
  Seconds(20.5f);
  ASSERT_TRUE(php.m_bNoAnswer);
  http->QueueReply("updateName", "1002");
  Frames(2);
  EXPECT_TRUE(php.m_bRecvComplete);
  EXPECT_EQ(php.m_nMsgID, 1002);
  EXPECT_FALSE(php.m_bNoAnswer);  // the reply step clears it
}

// There is one timer for the channel, not one per request. After 30 s in total just 15 have passed
// since the second send, so nothing is raised until 5.1 s more make 20.1.
TEST_F(PHPTest, NewRequestRestartsTheTimer) {
  php.SendPacket("http://h/gravewick/updateRank.php", false);
  Seconds(15.0f);
  php.SendPacket("http://h/gravewick/readRankList.php", false);
  Seconds(15.0f);
  EXPECT_FALSE(php.m_bNoAnswer);
  Seconds(5.1f);
  EXPECT_TRUE(php.m_bNoAnswer);
}

TEST_F(PHPTest, SeveralRepliesInOneFrameLeaveTheLatestRequestsReply) {
  php.SendPacket("http://h/gravewick/one.php", true);
  php.SendPacket("http://h/gravewick/two.php", true);
  // The replies are queued in the reverse of the sending order. The result must follow the order
  // of the requests, so "second" wins although it was queued first.
  http->QueueReply("two.php", "0|second");
  http->QueueReply("one.php", "0|first");
  Frames(1);
  EXPECT_EQ(php.GetReqMsg(), "second");
}

TEST_F(PHPTest, ScreensSeeTheFreshReplyBeforeTheReplyStep) {
  // The title screen runs before the channel in each frame.
  bool bTitleSawOutdated = false;
  http->QueueReply("loginAccount", "0|999");
  php.SendPacket("http://h/gravewick/loginAccount.php?id=d&ver=1.0.0&device=android", true);
  // Pass 0 finds nothing and its Tick brings the reply in. Pass 1 reads "999" before ticking and
  // clears m_bRecvMsg, so pass 2 does not see it again.
  for (int i = 0; i < 3; ++i) {
    if (php.m_bRecvMsg) {
      bTitleSawOutdated = php.GetReqMsg() == "999";
      php.m_bRecvMsg = false;
    }
    php.Tick(kFrame);
  }
  EXPECT_TRUE(bTitleSawOutdated);
}

}  // namespace
}  // namespace gw
