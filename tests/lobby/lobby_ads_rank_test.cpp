// Lobby adverts and the ranking panel.

#include "lobby_fixture.h"

#include "lobby/lobby_lists.h"
#include "platform/clock/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

// Each test picks how the next video will end, presses a button that leads to it, then steps a few
// frames before reading the account, so the reward is judged after the frames that deliver it.
class LobbyAds : public LobbyFixture {
 protected:
  // Switches the advert mode and lets a fresh video load.
  void Ads(const std::string& mode) {
    // The mode is set before the request so the video loads under it; the session itself starts
    // with the mode "none" unless a test changes m_strAds.
    Cmd({{"cmd", "ads"}, {"mode", mode}});
    lobby().RequestRewardBasedVideo();
    Step(2);
  }
};

// The account takes what fits under the cap while the report carries the full reward: 999800 + 500
// would be 1000300, so the balance stops at 1000000 and the URL still says money=500.
TEST_F(LobbyAds, GoldRewardStopsAtTheCapAndStillReportsFiveHundred) {
  Open();
  Ads("fill");
  account().SetGold(999800);
  // Set by hand so the press counts as ready without waiting out the countdown. The reward must
  // clear it again, as checked below.
  lobby().m_bAddGoldRecover = true;
  lobby().OnPressAddGold();
  Step(3);
  EXPECT_EQ(account().GetGold(), 1000000);
  const auto sent = TakeRequests();
  EXPECT_EQ(Matching(sent, "type=0&money=500").size(), 1u);
  EXPECT_EQ(Matching(sent, "updateADS.php").size(), 1u);
  EXPECT_FALSE(lobby().m_bAddGoldRecover);
  // The lobby and the account hold separate copies of this time, and the reward has to leave them
  // equal.
  EXPECT_EQ(account().m_tAddGoldTime.Ticks, lobby().m_tAddGoldTime.Ticks);
  EXPECT_EQ(lobby().m_eADS_RewardType, ADS_REWARD::e_NONE);
}

// A video that is closed early must leave three things as they were: the balance, the time the
// next wait is counted from, and the server, which gets no advert report.
TEST_F(LobbyAds, AClosedVideoGrantsNothing) {
  Open();
  Ads("close");
  account().SetFreeCash(0);
  lobby().m_bAddCashRecover = true;
  const DateTime before = account().m_tAddCashTime;
  lobby().OnPressAddCash();
  Step(3);
  EXPECT_EQ(account().GetFreeCash(), 0);
  EXPECT_EQ(account().m_tAddCashTime.Ticks, before.Ticks);
  EXPECT_TRUE(Matching(TakeRequests(), "updateADS").empty());
}

// The first press runs with the mode "none", so it can bring up nothing but the notice. After a
// filled video the same button raises stamina from 0 to 1, and at 1 it no longer gives anything.
TEST_F(LobbyAds, NoVideoShowsTheNoticeAndAsksForOne) {
  Open();
  account().SetStamina(0);
  // Both copies of the time are set to now, so a recovery counted from them still has its whole
  // wait ahead and cannot supply the one stamina expected from the video.
  account().m_tStaminaUsedTime = Clock::Now();
  lobby().m_tStaminaUsedTime = Clock::Now();
  Press("ib_AddStamina");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1029));
  Ads("fill");
  Press("ib_AddStamina");
  Step(3);
  EXPECT_EQ(account().GetStamina(), 1);
  Press("ib_AddStamina");  // stamina 1: the button does nothing
  Step(3);
  EXPECT_EQ(account().GetStamina(), 1);
}

// With double drop switched on, the start is charged first and the scene change waits for the
// reward. The closed video therefore costs one stamina (5 to 4) without leaving the lobby, and the
// second start goes through with a drop rate of 2.
TEST_F(LobbyAds, DoubleDropStartWaitsForTheReward) {
  Open();
  Press("ib_Stage01");
  Ads("close");
  Cmd({{"cmd", "set"}, {"path", "ui.tg_ItemDrop.value"}, {"value", true}});
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  Step(3);
  EXPECT_TRUE(lobby().m_strRequestedScene.empty()) << "a closed video stays in the lobby";
  EXPECT_EQ(account().GetStamina(), 4) << "the stamina stays spent";
  Ads("fill");
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  Step(3);
  // The lobby is gone once the loading scene is in; ask the world, not the lobby.
  EXPECT_EQ(m_pSession->world().sceneName(), "Loading");
  EXPECT_EQ(dm().m_nItemDropRate, 2);
  EXPECT_EQ(Matching(TakeRequests(), "updateADS.php?").size(), 1u);
}

// Five points are missing and the advert adds ten, so the result must stop at M and not reach M +
// 5.
TEST_F(LobbyAds, AdvertRepairAddsTenUpToFull) {
  Open();
  Player& p = account().GetPlayer(0);
  const int nID = p.m_EquipWeapon[0].nID;
  const int M = dm().GetWeaponData().GetDurability(nID);
  p.m_EquipWeapon[0].nDurability = M - 5;
  // Durability is kept both in the equipped slot and in the inventory list, so the matching
  // inventory entries are worn down too and the two agree before the repair.
  for (InventoryWeapons& w : account().m_InventoryWeapons) {
    if (w.nID == nID) w.nDurability = M - 5;
  }
  // The weapon's panel is opened after the wear is set, because the repair cost is expected to
  // reflect those five missing points.
  Press("ib_OverviewBtn");
  Press("ib_Pistol_Info_bg");
  EXPECT_GT(lobby().m_Enchant.m_nRepairCost, 0);
  Ads("fill");
  Press("ib_RepairAD");
  Step(3);
  EXPECT_EQ(p.m_EquipWeapon[0].nDurability, M);
  EXPECT_EQ(lobby().m_Enchant.m_nRepairCost, 0);
  EXPECT_EQ(UiText("lb_OverviewWeaponDur"), std::to_string(M) + "/" + std::to_string(M));
}

// Checking in pays 500, and the video pays the same day once more for 1000. The cleared flag and
// the disabled button keep it from being claimed a third time.
TEST_F(LobbyAds, AttendanceDoubleRewardGivesTheDayAgain) {
  Open();
  Press("ib_Attendance");
  Press("ib_AttendanceCheck");
  EXPECT_EQ(account().GetGold(), 500);
  Ads("fill");
  Press("ib_AttendanceReward");
  Step(3);
  EXPECT_EQ(account().GetGold(), 1000);
  EXPECT_FALSE(account().m_bAttendanceReward2X);
  EXPECT_FALSE(UiEnabled("ib_AttendanceReward"));
}

using LobbyRanks = LobbyFixture;

// Fetching takes two requests in a fixed order: updateRank.php goes out first, and
// readRankList.php follows once the first has been answered. The loading sign covers both waits.
TEST_F(LobbyRanks, RankingModeFetchesFillsAndThenUsesTheCache) {
  Open();
  account().SetName("Ghost");
  Press("ib_Rank");
  auto sent = TakeRequests();
  ASSERT_EQ(Matching(sent, "updateRank.php").size(), 1u);
  EXPECT_TRUE(UiVisible("obj_Loading"));
  Cmd({{"cmd", "net"}, {"reply", {{"match", "updateRank"}, {"body", "1004|"}}}});
  Step(3);
  ASSERT_EQ(Matching(TakeRequests(), "readRankList.php").size(), 1u);
  // After the code and the bar, lines end with a newline and fields are split by '!'. The first
  // line is the player's own (place 7, Ghost) and fills the own-rank labels; Ann and Bob become
  // the two list rows.
  Cmd({{"cmd", "net"},
       {"reply", {{"match", "readRankList"}, {"body", "1001|7!Ghost!3!1!900!40!300\n1!Ann!9!0!5000!99!700\n2!Bob!8!9!4000!80!600\n"}}}});
  Step(3);
  EXPECT_FALSE(UiVisible("obj_Loading"));
  EXPECT_EQ(UiText("lb_RankOwnName"), "Ghost");
  EXPECT_EQ(UiText("lb_RankOwnNumber"), "7.");
  EXPECT_EQ(Cmd({{"cmd", "get"}, {"path", "ui.spr_RankOwnFace.sprite"}})["value"], "ui_face_03");
  auto* list = ui::FindWidget(m_pSession->world(), "grid_RankList")->gameObject().GetComponent<RankUserAddList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetListCount(), 2);
  // Rows count from 0, so row 1 is Bob. The labels are picked by their order in the row: 1 holds
  // the name and 5 the place.
  const auto rows = CollectWidgets<Label>(*list->m_objRankList[1]);
  EXPECT_EQ(rows[1]->GetText(), "Bob");
  EXPECT_EQ(rows[5]->GetText(), "2.");
  EXPECT_EQ(CollectWidgets<Sprite>(*list->m_objRankList[1])[1]->SpriteName(), "") << "index 9 has no face";
  // The same tab again: from the cache, nothing sent.
  Press("ib_RankScoreTab");
  EXPECT_TRUE(TakeRequests().empty());
  EXPECT_EQ(list->GetListCount(), 2);
}

// Ann's line has no newline behind it, so it is dropped. What remains is the player's own line,
// which fills the own labels but makes no list row.
TEST_F(LobbyRanks, OwnLineOnlyMakesNoRowsAndAMissingFinalNewlineLosesTheLine) {
  Open();
  Press("ib_Rank");
  Cmd({{"cmd", "net"}, {"reply", {{"match", "updateRank"}, {"body", "1004|"}}}});
  Step(3);
  Cmd({{"cmd", "net"}, {"reply", {{"match", "readRankList"}, {"body", "1001|7!Ghost!3!1!900!40!300\n1!Ann!9!0!5000!99!700"}}}});
  Step(3);
  auto* list = ui::FindWidget(m_pSession->world(), "grid_RankList")->gameObject().GetComponent<RankUserAddList>();
  EXPECT_EQ(list->GetListCount(), 0);
  EXPECT_EQ(UiText("lb_RankOwnName"), "Ghost");
}

TEST_F(LobbyRanks, NoAnswerTellsThePlayer) {
  Open();
  Press("ib_Rank");
  // 21 * 60 frames at a sixtieth of a second make 21 seconds with no reply set, long enough for
  // the wait to be given up.
  Step(21 * 60);
  EXPECT_FALSE(UiVisible("obj_Loading"));
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_OK);
  EXPECT_EQ(UiText("lb_Message"), dm().GetText(2001));
}

// The typed name reaches the account on the reply 1002 alone. After 1003 the old name stays, the
// popup remains open and its message changes, so the player can try another.
TEST_F(LobbyRanks, NameRegistrationAcceptedOrRefused) {
  Open();
  account().SetName("Old");
  Press("ib_Rank");
  Press("ib_NameChange");
  EXPECT_EQ(UiText("lb_RankNameMessage"), dm().GetText(2002));
  Cmd({{"cmd", "set"}, {"path", "ui.input_RankName.text"}, {"value", "Taken"}});
  Cmd({{"cmd", "net"}, {"reply", {{"match", "updateName"}, {"body", "1003|"}}}});
  Press("ib_NameReg");
  Step(3);
  EXPECT_EQ(account().GetName(), "Old");
  EXPECT_TRUE(UiVisible("obj_RankNamePopup"));
  EXPECT_EQ(UiText("lb_RankNameMessage"), dm().GetText(2003));
  Cmd({{"cmd", "set"}, {"path", "ui.input_RankName.text"}, {"value", "Fresh"}});
  Cmd({{"cmd", "net"}, {"reply", {{"match", "updateName"}, {"body", "1002|"}}}});
  Press("ib_NameReg");
  Step(3);
  EXPECT_EQ(account().GetName(), "Fresh");
  EXPECT_EQ(UiText("lb_RankName"), "Fresh");
  Open();
  EXPECT_EQ(account().GetName(), "Fresh") << "saved";
}

TEST_F(LobbyRanks, ANewDayClearsTheBestResults) {
  Open();
  account().m_nScore = 500;
  // One day is 86400 seconds, which moves the rank time from the fixture's 2026/12/24 back to
  // 2026/12/23.
  account().m_tRankTime = Clock::Now().AddSeconds(-86400);
  // Opening the lobby reads the account from the save file, so the changed score and time have to
  // be written first or the second Open() would lose them.
  Save();
  Open();
  EXPECT_EQ(account().m_nScore, 0);
  EXPECT_EQ(FormatDateTime(account().m_tRankTime, "yyyy/MM/dd"), "2026/12/24");
}

}  // namespace
}  // namespace gw
