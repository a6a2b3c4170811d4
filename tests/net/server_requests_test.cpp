/*
 * Checks the Send functions, which take values from the DataManager, build the URL and pass it to
 * the shared channel. Most tests stop right after sending and look at the recorded URLs and at
 * m_bPacketSend, which tells whether the request is timed. Frames are run only where the passing
 * of time matters.
 */
#include "net/server_requests.h"

#include "net_fixture.h"
#include "platform/reflect/access.h"

namespace gw {
namespace {

class ServerRequestsTest : public testing::NetFixture {
 protected:
  // The base SetUp must come first, because data() reads from the session it creates. The two
  // identifiers differ on purpose, so a recorded URL reveals which of them a request used.
  void SetUp() override {
    NetFixture::SetUp();
    DataManager& dm = data();
    dm.SetIdentifier("dev-dm");
    dm.GetAccount().m_strdeviceUniqueIdentifier = "dev-acc";
  }
};

TEST_F(ServerRequestsTest, EachRequestTakesItsIdentifierAndTimer) {
  struct Case {
    const char* szName;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    void (*send)(const DataManager&);
    const char* szUrl;
    bool bTimed;
  };
  // The rank list and name requests use the account's identifier and are timed. The other rows
  // that read an identifier from the DataManager use its own and are untimed. Login sends the
  // identifier it is given, and the version check sends none.
  const Case cases[] = {
      {"login", [](const DataManager&) { SendLoginAccount("dev-device"); },
       "http://srv:8470/gravewick/loginAccount.php?id=dev-device&ver=1.0.0&device=android", false},
      {"version", [](const DataManager&) { SendCheckVersionUrl(); },
       "http://srv:8470/gravewick/checkversionurl.php?device=android", false},
      {"rank list", [](const DataManager& d) { SendReadRankList(d, RANK_TYPE::e_TIME); },
       "http://srv:8470/gravewick/readRankList.php?id=dev-acc&option=2", true},
      {"name", [](const DataManager& d) { SendUpdateName(d, "Ana"); },
       "http://srv:8470/gravewick/updateName.php?id=dev-acc&name=Ana", true},
      {"money", [](const DataManager& d) { SendUpdateMoney(d, requests::e_MONEY_GOLD, 500); },
       "http://srv:8470/gravewick/updateMoney.php?id=dev-dm&type=0&money=500", false},
      {"stage", [](const DataManager& d) { SendUpdateStage(d, 1, 4); },
       "http://srv:8470/gravewick/updateStage.php?id=dev-dm&type=1&stage=4", false},
      {"select", [](const DataManager& d) { SendCharacterSelect(d, 2); },
       "http://srv:8470/gravewick/characterselect.php?id=dev-dm&type=2", false},
      {"unlock", [](const DataManager& d) { SendInsertCharacter(d, 3); },
       "http://srv:8470/gravewick/insertCharacter.php?id=dev-dm&type=3", false},
      {"attendance", [](const DataManager& d) { SendUpdateAttendance(d); },
       "http://srv:8470/gravewick/updateAttendance.php?id=dev-dm", false},
      {"advert", [](const DataManager& d) { SendUpdateADS(d, ADS_REWARD::e_EXIT); },
       "http://srv:8470/gravewick/updateADS.php?id=dev-dm&type=9", false},
      {"interstitial", [](const DataManager& d) { SendUpdateInterADS(d); },
       "http://srv:8470/gravewick/updateinterADS.php?id=dev-dm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    http->ClearSent();
    // No frame runs between the cases, so the flag set by the timed "name" request would still be
    // true when the untimed "money" request is checked.
    PHP::Instance()->m_bPacketSend = false;
    c.send(data());
    ASSERT_EQ(http->SentUrls().size(), 1u);
    EXPECT_EQ(http->SentUrls()[0], c.szUrl);
    EXPECT_EQ(PHP::Instance()->m_bPacketSend, c.bTimed);
  }
}

TEST_F(ServerRequestsTest, UpdateRankReportsTheSelectedCharacterAndTheDaysBest) {
  Account& account = data().GetAccount();
  account.m_strName = "Kim & Lee";
  // The selected slot supplies two values: it is sent as the type itself, and it picks the player
  // entry whose level is sent, here 17 from slot 2.
  account.m_nCharSelectSlot = 2;
  account.m_Player[2].m_nLevel = 17;
  account.m_nScore = 45000;
  account.m_nKills = 310;
  account.m_nTime = 905;
  SendUpdateRank(data());
  ASSERT_EQ(http->SentUrls().size(), 1u);
  EXPECT_EQ(http->SentUrls()[0],
            "http://srv:8470/gravewick/updateRank.php?id=dev-acc&name=Kim%20%26%20Lee&level=17"
            "&type=2&score=45000&kill=310&time=905");
  EXPECT_TRUE(PHP::Instance()->m_bPacketSend);
}

TEST_F(ServerRequestsTest, CashPaymentReportsFreeCashThenCash) {
  struct Case {
    int nPrice, nFreeCash;
    std::vector<std::string> urls;
  };
  const std::string base = "http://srv:8470/gravewick/updateMoney.php?id=dev-dm&";
  // Both amounts are negative because a payment lowers the balance. The parts treat zero
  // differently: a free part of 0 is still reported as "money=0", while a cash part of 0 sends no
  // request, so 120 with 500 free gives one URL.
  const Case cases[] = {
      {120, 50, {base + "type=2&money=-50", base + "type=1&money=-70"}},
      {120, 0, {base + "type=2&money=0", base + "type=1&money=-120"}},
      {120, 500, {base + "type=2&money=-120"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nFreeCash);
    http->ClearSent();
    SendCashPayment(data(), requests::SplitCashPayment(c.nPrice, c.nFreeCash));
    // Comparing the whole list checks the order too: free cash goes out before cash.
    EXPECT_EQ(http->SentUrls(), c.urls);
  }
}

TEST_F(ServerRequestsTest, LinkSwitchedOffStillLetsTheGameRun) {
  BuildSettings off;
  off.eServerLink = ServerLinkMode::e_OFF;
  // This replaces the recording client, so the fixture's http pointer must not be used in the rest
  // of this test.
  EXPECT_EQ(InstallServerLink(off), nullptr);
  SendUpdateName(data(), "Ana");
  Frames(2);
  EXPECT_FALSE(PHP::Instance()->m_bRecvMsg);
  // 1260 frames are 21 s, just past the 20 second limit. The timer starts with the request even
  // when the link is off, so the screen gets its answer by the usual route.
  Frames(60 * 21);
  EXPECT_TRUE(PHP::Instance()->m_bNoAnswer);  // the lobby shows its "no answer" message
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST_F(ServerRequestsTest, ChannelFieldsAreReadableByPath) {
  // Instance creates the channel on first use, which gives the path "PHP" something to resolve to.
  PHP::Instance()->m_bNoAnswer = true;
  PHP::Instance()->m_strReqMsg = "999";
  const reflect::Result noAnswer = reflect::Get("PHP.m_bNoAnswer");
  ASSERT_TRUE(noAnswer.ok) << noAnswer.error;
  EXPECT_EQ(noAnswer.value, true);
  EXPECT_EQ(reflect::Get("PHP.m_strReqMsg").value, "999");
  // Set must write to the live channel and not to a copy, so the result is read back from the
  // object itself.
  ASSERT_TRUE(reflect::Set("PHP.m_bNoAnswer", false).ok);
  EXPECT_FALSE(PHP::Instance()->m_bNoAnswer);
}

}  // namespace
}  // namespace gw
