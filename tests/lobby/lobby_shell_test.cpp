// The lobby frame: header, message box, payment rule, character unlock, world map and
// game start.

#include "lobby_fixture.h"

#include <fstream>
#include <functional>

#include "account/save_data.h"

#include "platform/clock/clock.h"
#include "platform/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

using LobbyShell = LobbyFixture;

// Cash and free cash are separate balances in the account but one number in the header, here 10 +
// 5 = 15. Zero must print as "0" and not as an empty label.
TEST_F(LobbyShell, HeaderShowsGoldAndTheSumOfCashAndFreeCash) {
  Open();
  account().SetGold(1000000);
  account().SetCash(10);
  account().SetFreeCash(5);
  // Setting the account does not touch the labels by itself; the header is read after a frame has
  // run.
  Step();
  EXPECT_EQ(UiText("lb_Gold"), "1,000,000");
  EXPECT_EQ(UiText("lb_Cash"), "15");
  account().SetGold(0);
  Step();
  EXPECT_EQ(UiText("lb_Gold"), "0");
}

// Free cash goes first and cash covers the rest: a price of 7 against 10 cash and 5 free takes 5
// and then 2. If both together fall short, as 3 + 3 does for 7, neither balance changes and
// nothing is reported.
TEST_F(LobbyShell, CashPaymentSpendsFreeCashFirstAndReportsBothParts) {
  struct Case {
    int nCash, nFree, nPrice;
    bool bOk;
    int nCashAfter, nFreeAfter;
    std::vector<std::string> reports;  // the updateMoney parts, in order
  };
  // The free part is reported even when it is 0, as in the second row, while the cash part is left
  // out when free cash covers the whole price, as in the third.
  const Case cases[] = {
      {10, 5, 7, true, 8, 0, {"type=2&money=-5", "type=1&money=-2"}},
      {10, 0, 7, true, 3, 0, {"type=2&money=0", "type=1&money=-7"}},
      {10, 9, 7, true, 10, 2, {"type=2&money=-7"}},
      {3, 3, 7, false, 3, 3, {}},
  };
  Open();
  for (const Case& c : cases) {
    account().SetCash(c.nCash);
    account().SetFreeCash(c.nFree);
    // Clearing the list before the payment keeps one row's reports from being counted in the next.
    TakeRequests();
    EXPECT_EQ(lobby().CalcBuyItem(c.nPrice, true), c.bOk);
    EXPECT_EQ(account().GetCash(), c.nCashAfter) << c.nCash << "+" << c.nFree;
    EXPECT_EQ(account().GetFreeCash(), c.nFreeAfter);
    const auto money = Matching(TakeRequests(), "updateMoney.php");
    // A wrong count has to stop the test here, because the loop below uses the same index for the
    // expected reports.
    ASSERT_EQ(money.size(), c.reports.size()) << c.nCash << "+" << c.nFree;
    for (std::size_t i = 0; i < money.size(); ++i) EXPECT_NE(money[i].find(c.reports[i]), std::string::npos) << money[i];
    if (!c.bOk) {
      EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1010));
    }
  }
}

// A price equal to the balance is accepted, so 1000 - 1000 leaves 0. With nothing left, even a
// price of 1 is refused with a notice and no request.
TEST_F(LobbyShell, GoldPaymentTakesExactlyWhatIsHeld) {
  Open();
  account().SetGold(1000);
  EXPECT_TRUE(lobby().CalcBuyItem(1000, false));
  EXPECT_EQ(account().GetGold(), 0);
  EXPECT_EQ(Matching(TakeRequests(), "type=0&money=-1000").size(), 1u);
  EXPECT_FALSE(lobby().CalcBuyItem(1, false));
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1009));
  EXPECT_TRUE(TakeRequests().empty());
}

// Ninety frames are 1.5 seconds. At the second check the first notice would be 3 seconds old, but
// the new one is only 1.5, so the box is still up; 40 more frames bring it to about 2.17 seconds
// and it closes.
TEST_F(LobbyShell, TimedNoticeClosesAfterTwoSecondsAndANewOneRestartsTheCount) {
  Open();
  lobby().ShowNotice(1009);
  Step(90);  // 1.5 s
  EXPECT_TRUE(UiVisible("MessageBox"));
  lobby().ShowNotice(1010);
  Step(90);
  EXPECT_TRUE(UiVisible("MessageBox")) << "the second notice restarts the two seconds";
  Step(40);
  EXPECT_FALSE(UiVisible("MessageBox"));
}

// Closing resets the box type to e_Disable but leaves the message type as it was. Code that wants
// to know whether a question is open has to look at the box type, since the message type still
// names the last one.
TEST_F(LobbyShell, QuestionKeepsItsTypeAfterClosing) {
  Open();
  lobby().SetMessageBox(true, MessageBoxType::e_YESNO, "?", MESSAGE_TYPE::e_BuyGold);
  EXPECT_TRUE(UiVisible("ib_Yes"));
  EXPECT_TRUE(UiVisible("ib_No"));
  EXPECT_FALSE(UiVisible("ib_OK"));
  Press("ib_No");
  EXPECT_FALSE(UiVisible("MessageBox"));
  EXPECT_EQ(lobby().m_MessageBox.m_eMessageType, MESSAGE_TYPE::e_BuyGold);
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_Disable);
}

TEST_F(LobbyShell, PressingTheShownTabChangesNothing) {
  Open();
  Press("ib_OverviewBtn");
  EXPECT_EQ(lobby().m_eLobbyStatus, LOBBY_STATUS::e_OVERVIEW);
  EXPECT_FALSE(UiEnabled("ib_OverviewBtn"));
  EXPECT_TRUE(UiVisible("menu_Overview"));
  EXPECT_FALSE(UiVisible("menu_World"));
  // The shown tab's button is disabled, so a press cannot reach it; the handler itself
  // also refuses to refresh.
  EXPECT_FALSE(Cmd({{"cmd", "press"}, {"button", "ib_OverviewBtn"}}).value("ok", true));
  // Entering the store shows its random box page first, with the gold page hidden.
  Press("ib_StoreBtn");
  EXPECT_TRUE(UiVisible("obj_StoreTabRandomBox"));
  EXPECT_FALSE(UiVisible("obj_StoreTabBuyGold"));
}

// The third character costs 5,000 in cash, which a new account does not have. Confirming must
// leave the slot locked and without a weapon, keep the popup open and show the same notice as a
// refused cash payment.
TEST_F(LobbyShell, UnlockWithoutCashChangesNothingAndSendsNothing) {
  Open();
  Press("ib_CharacterBtn");
  Press("ib_SelectChar03");
  EXPECT_EQ(UiText("lb_CharSelect"), "[ffffff]Unlock\n[50C8ff]5,000");
  Press("ib_CharSelect");
  EXPECT_TRUE(UiVisible("ib_Yes"));
  // Earlier requests are dropped just before the confirmation, so the check below sees what that
  // press sent.
  TakeRequests();
  Press("ib_Yes");
  EXPECT_FALSE(account().m_bOpenCharacter[2]);
  EXPECT_EQ(account().GetPlayer(2).m_EquipWeapon[0].nID, 0);
  EXPECT_TRUE(Matching(TakeRequests(), "insertCharacter").empty());
  EXPECT_TRUE(UiVisible("obj_CharacterPopupInfo"));
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1010));
}

// Buttons count from 1 and slots from 0, so ib_SelectChar02 is slot 1 and character 1002.
// Unlocking takes the whole 30000 gold and fills both weapon slots, but does not select the
// character.
TEST_F(LobbyShell, UnlockForGoldGivesTheTwoStarterWeaponsAndSelectsAtOnce) {
  Open();
  account().SetGold(30000);
  Press("ib_CharacterBtn");
  Press("ib_SelectChar02");
  Press("ib_CharSelect");
  Press("ib_Yes");
  EXPECT_TRUE(account().m_bOpenCharacter[1]);
  EXPECT_EQ(account().GetGold(), 0);
  const Player& p = account().GetPlayer(1);
  EXPECT_EQ(p.m_EquipWeapon[0].nID, 1902);
  EXPECT_EQ(p.m_EquipWeapon[0].nDurability, 30);
  EXPECT_EQ(p.m_EquipWeapon[1].nID, 1952);
  EXPECT_EQ(p.m_EquipWeapon[1].nDurability, 40);
  EXPECT_EQ(p.m_EquipWeapon[1].nLevel, 2);
  EXPECT_EQ(Matching(TakeRequests(), "insertCharacter.php").size(), 1u);
  // The same button now has a second meaning: the first press led to the purchase, and the next
  // one selects the character and reports it.
  EXPECT_EQ(UiText("lb_CharSelect"), "[ffffff]Select");
  Press("ib_CharSelect");
  EXPECT_EQ(account().m_nCharSelectSlot, 1);
  EXPECT_EQ(lobby().m_nCharacterID, 1002);
  EXPECT_EQ(Matching(TakeRequests(), "characterselect.php").size(), 1u);
  // Selection is saved at once: a new lobby start keeps it.
  Open();
  EXPECT_EQ(account().m_nCharSelectSlot, 1);
}

// Five cleared days open the next stage, up to stage 5: day 5 opens stage 2, and day 25 would lead
// to a sixth but stays at 5. Within a stage, buttons are enabled up to the next day to play, and
// that one is outlined.
TEST_F(LobbyShell, StagesAndDaysFollowProgress) {
  struct Case {
    int nDay, nNight;
    bool bNight;
    // nStage is the stage being previewed and may lie below the highest open one, which is
    // nOpenStages.
    int nStage;
    int nOpenStages;
    std::vector<bool> enabled;  // day buttons 1..5
    int nOutlined;              // 0 for none
  };
  // At night the limit is the next night, but no further than the cleared days. With 3 days and 1
  // night done, night 2 is next and outlined; with 3 and 3, the fourth waits for its day, so
  // nothing is outlined. In the row with 2 nights and stage 2, the next night is 3, which belongs
  // to stage 1, so no button there is enabled.
  const Case cases[] = {
      {0, 0, false, 1, 1, {true, false, false, false, false}, 1},
      {5, 0, false, 2, 2, {true, false, false, false, false}, 1},
      {5, 0, false, 1, 2, {true, true, true, true, true}, 0},
      {3, 1, true, 1, 1, {true, true, false, false, false}, 2},
      {3, 3, true, 1, 1, {true, true, true, false, false}, 0},
      {7, 2, true, 2, 2, {false, false, false, false, false}, 0},
      {25, 0, false, 5, 5, {true, true, true, true, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.nDay) + " night " + std::to_string(c.nNight));
    Open();
    account().m_nDay = c.nDay;
    account().m_nNight = c.nNight;
    dm().m_bNight = c.bNight;
    // Progress is written straight into the account, so the map has to be worked out again before
    // its buttons are read.
    lobby().SetSelectWorld();
    EXPECT_EQ(lobby().m_World.m_nStage, c.nOpenStages);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(UiEnabled("ib_Stage0" + std::to_string(s)), s <= c.nOpenStages);
    lobby().EnableMapPreview(true, c.nStage);
    // Button numbers start at 1 and the expected list at 0, hence d - 1.
    for (int d = 1; d <= 5; ++d) {
      EXPECT_EQ(UiEnabled("ib_Day0" + std::to_string(d)), c.enabled[d - 1]) << "day button " << d;
      EXPECT_EQ(UiVisible("spr_DayOutline0" + std::to_string(d)), d == c.nOutlined) << "outline " << d;
    }
  }
  // The night flag sits in the data manager and not in the lobby, so the test puts it back to day
  // itself.
  dm().m_bNight = false;
}

// The buttons are reused for every stage, with labels of (stage - 1) * 5 + button: in stage 2 the
// first reads 6 and the fifth 10. Switching to night changes the word and keeps the number.
TEST_F(LobbyShell, StageTwoLabelsItsDaysFromSix) {
  Open();
  account().m_nDay = 5;
  // Stage 2 has just been earned by the line above; refreshing the map enables its button so that
  // it can be pressed.
  lobby().SetSelectWorld();
  Press("ib_Stage02");
  EXPECT_EQ(UiText("lb_Day01"), "Day 6");
  EXPECT_EQ(UiText("lb_Day05"), "Day 10");
  Press("ib_DayNight");
  EXPECT_TRUE(dm().m_bNight);
  EXPECT_EQ(UiText("lb_Day01"), "Night 6");
  dm().m_bNight = false;
}

// With two days cleared and no day pressed, the start falls back to day 3. A start costs one
// stamina and two points of the equipped weapon's durability, and a day chosen by button takes the
// place of the fallback.
TEST_F(LobbyShell, StartWithoutChoosingPlaysTheHighestOpenDayAndChargesIt) {
  Open();
  account().m_nDay = 2;
  account().SetStamina(5);
  lobby().SetSelectWorld();
  Press("ib_Stage01");
  // Read before the start, so the check holds for whatever durability the starter weapon has.
  const int nDurBefore = account().GetPlayer(0).m_EquipWeapon[0].nDurability;
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(dm().m_nDay, 3);
  EXPECT_EQ(account().GetStamina(), 4);
  EXPECT_EQ(account().GetPlayer(0).m_EquipWeapon[0].nDurability, nDurBefore - 2);
  EXPECT_EQ(account().m_tStaminaUsedTime.Ticks, Clock::Now().Ticks) << "a start at full stamina starts the clock";
  EXPECT_EQ(dm().m_nItemDropRate, 1);
  // Chosen day: Day 2, not the highest.
  const DateTime tClock = account().m_tStaminaUsedTime;
  // Day 2 is already cleared, which shows that an earlier day can be replayed and is not raised to
  // the highest.
  Press("ib_Day02");
  Step();
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(dm().m_nDay, 2);
  EXPECT_EQ(account().GetStamina(), 3);
  // The recovery countdown runs from this time. Setting it again on a start below full stamina
  // would throw away the waiting already done.
  EXPECT_EQ(account().m_tStaminaUsedTime.Ticks, tClock.Ticks) << "below full the clock stands";
}

// Three refusals have their own texts: 1001 for no stamina, 1002 for a weapon too worn and 1003
// for no weapon. The stamina one is a notice without buttons, the worn weapon needs an OK, and
// that refusal takes no stamina.
TEST_F(LobbyShell, StartChecksStaminaAndWeapons) {
  Open();
  Press("ib_Stage01");
  account().SetStamina(0);
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1001));
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_None);
  account().SetStamina(5);
  Player& p = account().GetPlayer(0);
  // A copy, not a reference: the slots are emptied further down, and the weapon is put back from
  // here.
  const EquipedWeapons saved = p.m_EquipWeapon[0];
  // A start costs 2 points of durability, so 1 is the highest value that must still be refused.
  p.m_EquipWeapon[0].nDurability = 1;
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1002));
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_OK);
  EXPECT_EQ(account().GetStamina(), 5);
  p.m_EquipWeapon = {};
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1003));
  // A weapon at exactly 2 may start and ends at 0.
  p.m_EquipWeapon[0] = saved;
  p.m_EquipWeapon[0].nDurability = 2;
  Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
  EXPECT_EQ(p.m_EquipWeapon[0].nDurability, 0);
  EXPECT_EQ(account().GetStamina(), 4);
}

// The session has no adverts, so the first two presses stay in the lobby and the third goes on to
// the loading scene. The stamina is charged at each press and not at the scene change: three
// presses take it from 5 to 2.
TEST_F(LobbyShell, WithNoInterstitialTheThirdPressStartsTheGame) {
  Open();
  Press("ib_Stage01");
  // Double drop is switched off so that the start does not wait for a reward video.
  Cmd({{"cmd", "set"}, {"path", "ui.tg_ItemDrop.value"}, {"value", false}});
  // The step that starts the game also loads the next scene and ends the lobby: ask the
  // world what is loaded, not the lobby.
  for (int press = 1; press <= 3; ++press) {
    Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
    Step();
    // Comparing the two conditions catches both mistakes: a start that comes too early and a third
    // press that does not start.
    EXPECT_EQ(m_pSession->world().sceneName() == "Loading", press == 3) << "press " << press;
  }
  EXPECT_EQ(account().GetStamina(), 2) << "each press takes stamina";
  EXPECT_FALSE(account().m_bADItemDrop2X);
}

// A cached ranking would hide the result of the coming run, since the panel reuses a filled list
// without asking the server. The start therefore clears both the entries and the stored length.
TEST_F(LobbyShell, InfinityStartEmptiesTheRankCacheAndLoadsAtOnce) {
  Open();
  dm().m_RankList[0][0].strRankName = "me";
  dm().m_RankLength[0] = 1;
  Press("ib_InfiniteMode");
  EXPECT_EQ(dm().m_nGameMode, 1);
  Cmd({{"cmd", "set"}, {"path", "ui.tg_ItemDropInfinity.value"}, {"value", false}});
  Press("ib_InfinityStart");
  EXPECT_EQ(dm().m_nDay, 1);
  EXPECT_EQ(dm().m_RankList[0][0].strRankName, "");
  EXPECT_EQ(dm().m_RankLength[0], 0);
  // The requested scene can still be read from the lobby because the test has not stepped a frame
  // since the press.
  EXPECT_EQ(lobby().m_strRequestedScene, "Loading");
  EXPECT_EQ(account().GetStamina(), 4);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// The three free box markers must show exactly the same alpha at any one frame, while a hidden
// marker is left out of the pulse and stays at its last value.
TEST_F(LobbyShell, FreeBoxMarkersPulseTogetherAndHiddenOnesKeepTheirAlpha) {
  Open();
  Step();  // a box never taken is ready at once
  EXPECT_TRUE(lobby().m_bRandomBoxRecover);
  EXPECT_TRUE(UiEnabled("ib_BuyRandomBox_AD"));
  Press("ib_StoreBtn");
  // 45 frames are 0.75 seconds, a point at which the pulse is strictly between its ends; a marker
  // that does not pulse would fail one of the two bounds if it sat at 0 or 1.
  Step(45);
  auto alpha = [this](const char* name) {
    // The fallback of -1 lies outside the alpha range, so a failed lookup cannot pass as a real
    // value.
    return Cmd({{"cmd", "get"}, {"path", std::string("ui.") + name + ".alpha"}}).value("value", -1.0);
  };
  const double a = alpha("spr_RadomBoxNotify_Title");
  EXPECT_GT(a, 0.0);
  EXPECT_LT(a, 1.0);
  EXPECT_DOUBLE_EQ(alpha("spr_RadomBoxNotify_Sub"), a);
  EXPECT_DOUBLE_EQ(alpha("spr_RadomBoxNotify_Button"), a);
  // The attendance check marker is hidden after today's check-in; it keeps its alpha.
  Press("ib_Attendance");
  Press("ib_AttendanceCheck");
  const double hidden = alpha("spr_AttendCheckNew");
  // Ten frames are enough for a marker still in the pulse to change its alpha, so an equal value
  // shows that this one was passed over.
  Step(10);
  EXPECT_DOUBLE_EQ(alpha("spr_AttendCheckNew"), hidden);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// An unreadable save must neither stop the lobby nor be lost: it is renamed with ".damaged-" in
// its name, a new save takes its place, and the message waits for the player's OK.
TEST_F(LobbyShell, ADamagedSaveIsSetAsideAndThePlayerIsTold) {
  const std::string path = SaveData::pathForDocumentsFile(SAVE::FILE);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before Open() reads the file.
  std::ofstream(path, std::ios::binary) << "not a save file";
  Open();
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_OK);
  EXPECT_EQ(UiText("lb_Message"), dm().GetText(TextId::SAVE_DAMAGED));
  // The search covers the whole folder and looks for part of a name, because the rest of the new
  // name is not fixed here.
  bool bKept = false;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    bKept = bKept || e.path().filename().string().find(".damaged-") != std::string::npos;
  }
  EXPECT_TRUE(bKept) << "the unreadable file is kept beside the new one";
  EXPECT_TRUE(SaveData::LoadGameData(SAVE::FILE).has_value()) << "a readable save replaces it";
}

// The test does not call Save(), so a file found after Open() was written by the opening itself.
TEST_F(LobbyShell, ANewAccountIsSavedWithTheDeviceIdentifier) {
  Open();
  const auto saved = SaveData::LoadGameData(SAVE::FILE);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->GetAccount().m_strdeviceUniqueIdentifier.value_or(""), dm().GetIdentifier());
  // Without this check two empty identifiers would count as a match above.
  EXPECT_FALSE(dm().GetIdentifier().empty());
}

// The lobby's state sits in parts, but tools and scripts reach every field by its own
// name under "LobbyScene", and a write lands in the part that owns the field.
TEST_F(LobbyShell, DriverPathsReachTheFieldsOfEveryPart) {
  Open();
  const char* const names[] = {
      "m_eLobbyStatus", "m_nCharacterID", "m_eMessagBoxType", "m_eMessageType", "m_fMessageTime", "m_strMessage",
      "m_bAttendanceNotifyBlink", "m_bAttendCheckNotifyBlink", "m_bAttendRewardNotifyBlink",
      "m_bRandomBoxNotifyBlink", "m_nStage", "m_nDay", "m_nClearDay", "m_bPressDayButton", "m_fMapPointerPosCount",
      "m_tStaminaUsedTime", "m_tRandomBoxTime", "m_tAddCashTime", "m_tAddGoldTime", "m_nStaminaRecoverTime",
      "m_strStaminaRecoverTime", "m_nRandomBoxRecoverTime", "m_nAddCashRecoverTime", "m_nAddGoldRecoverTime",
      "m_strRandomBoxRecoverTime", "m_strAddCashRecoverTime", "m_strAddGoldRecoverTime", "m_bRandomBoxRecover",
      "m_bAddCashRecover", "m_bAddGoldRecover", "m_fAddCashRecoverViewTime", "m_fAddGoldRecoverViewTime",
      "m_eBuyItemType", "m_bStoreWeponListEnable", "m_nBuyWeaponID", "m_nLastBoxItemID", "m_nSelectedSlot",
      "m_nInvenSelectItemID", "m_nEnchantID", "m_nRepairCost", "m_nSelectCharacter", "m_bEnableAttendance",
      "m_bOptionMenu", "m_ads_appId", "m_ads_reward_id", "m_ads_interstitial_id", "m_eADS_RewardType",
      "m_bADSReward", "m_bADSinterstitial", "m_nADSButtonCount", "m_bADSMessage", "m_strADSMessage",
      "m_strPendingName", "m_strRequestedScene"};
  // Reading is enough to prove that a name is known: the reply has "ok" false or absent when the
  // path does not lead to a field.
  for (const char* name : names) {
    EXPECT_TRUE(Cmd({{"cmd", "get"}, {"path", std::string("LobbyScene.") + name}}).value("ok", false)) << name;
  }

  // The member function reads the C++ field directly. A set is thus checked twice, once in the
  // part that should own the field and once through the path, so a write that lands in some other
  // copy is noticed.
  struct Case {
    const char* name;
    nlohmann::json value;
    std::function<nlohmann::json(const LobbyScene&)> member;
  };
  const Case cases[] = {
      {"m_eMessagBoxType", 1, [](const LobbyScene& s) { return static_cast<int>(s.m_MessageBox.m_eMessagBoxType); }},
      {"m_strMessage", "hello", [](const LobbyScene& s) { return s.m_MessageBox.m_strMessage; }},
      {"m_nStage", 3, [](const LobbyScene& s) { return s.m_World.m_nStage; }},
      {"m_nBuyWeaponID", 1203, [](const LobbyScene& s) { return s.m_Store.m_nBuyWeaponID; }},
      {"m_nInvenSelectItemID", 2001, [](const LobbyScene& s) { return s.m_Inventory.m_nInvenSelectItemID; }},
      {"m_nRepairCost", 77, [](const LobbyScene& s) { return s.m_Enchant.m_nRepairCost; }},
      {"m_bAttendRewardNotifyBlink", false, [](const LobbyScene& s) { return s.m_Attendance.m_bAttendRewardNotifyBlink; }},
      {"m_bOptionMenu", true, [](const LobbyScene& s) { return s.m_Options.m_bOptionMenu; }},
      {"m_strPendingName", "Ghoul", [](const LobbyScene& s) { return s.m_Ranks.m_strPendingName; }},
      {"m_nADSButtonCount", 2, [](const LobbyScene& s) { return s.m_nADSButtonCount; }},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("LobbyScene.") + c.name;
    // No frame is stepped between the write and the two reads, so the controller has no chance to
    // change the value in between.
    ASSERT_TRUE(Cmd({{"cmd", "set"}, {"path", path}, {"value", c.value}}).value("ok", false)) << c.name;
    EXPECT_EQ(c.member(lobby()), c.value) << c.name;
    EXPECT_EQ(Cmd({{"cmd", "get"}, {"path", path}}).value("value", nlohmann::json()), c.value) << c.name;
  }
}

// The widget tables name every widget once; a misspelt name would leave a screen silently
// without it, so the shipped layout must answer every name the lobby looks for.
TEST_F(LobbyShell, TheShippedLayoutHasEveryWidgetTheLobbyLooksFor) {
  // Capturing has to begin before Open(), because the lobby looks up its widgets while it opens
  // and that is when a missing one is logged.
  log::Capture capture;
  Open();
  EXPECT_FALSE(capture.Contains("the layout has no"));
  const LobbyScene& s = lobby();
  // The log check covers names that were looked up and not found. These pointer checks add that
  // the results were stored, for the day arrays, which share one index, and for a sample from
  // other parts.
  for (std::size_t i = 0; i < s.m_World.m_ibDay.size(); ++i) {
    EXPECT_NE(s.m_World.m_ibDay[i], nullptr) << i;
    EXPECT_NE(s.m_World.m_lbDayClear[i], nullptr) << i;
  }
  EXPECT_NE(s.m_Inventory.m_lbInvenWeaponState3[2], nullptr);
  EXPECT_NE(s.m_Store.m_StoreWeaponList, nullptr);
  EXPECT_NE(s.m_Ranks.m_RankList, nullptr);
  EXPECT_NE(s.m_MessageBox.m_ibMessageOK, nullptr);
}


}  // namespace
}  // namespace gw
