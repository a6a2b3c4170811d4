// Lobby topics: recoveries, store, inventory, enchant and repair, attendance, options,
// adverts and the ranking panel.

#include "lobby_fixture.h"

#include "lobby/lobby_rules.h"
#include "net/server_link.h"
#include "platform/clock/clock.h"
#include "platform/device/device.h"
#include "platform/http/recording_http_client.h"

namespace gw {
namespace {

using LobbyTopics = LobbyFixture;

// Adds up nStack over every entry with this ID, so an item split across several entries is still
// counted in full; 0 when none is held.
int ItemCount(Account& a, int nID) {
  int n = 0;
  for (const InventoryItems& it : a.m_InventoryItems) {
    if (it.nID == nID) n += it.nStack;
  }
  return n;
}

// Hands back the live entry, not a copy, so a test can write level or durability through it and
// change the account. Callers that dereference it directly rely on the weapon being owned, since
// an absent ID gives nullptr.
InventoryWeapons* WeaponEntry(Account& a, int nID) {
  for (InventoryWeapons& w : a.m_InventoryWeapons) {
    if (w.nID == nID) return &w;
  }
  return nullptr;
}

// Two and a half hours away give two whole points, 2 + 2 = 4, and the odd half hour is not lost:
// it stays on the timer.
TEST_F(LobbyTopics, StaminaComesBackByTheHourAndTheCountdownShowsTheRest) {
  Open();
  account().SetStamina(2);
  // The backdated time only counts once it is saved and the lobby is opened again, which is when
  // recovery is worked out. The other time-based tests here use the same Open, change, Save, Open
  // sequence.
  account().m_tStaminaUsedTime = Clock::Now().AddSeconds(-(2 * 3600 + 30 * 60));
  Save();
  Open();
  EXPECT_EQ(account().GetStamina(), 4);
  // Recovery moves the used time forward by the two hours paid out, leaving 9000 - 7200 = 1800 s
  // elapsed. The 1 s tolerance absorbs clock movement between the calls.
  EXPECT_NEAR(static_cast<double>(Clock::Now().Ticks - account().m_tStaminaUsedTime.Ticks) / DateTime::TicksPerSecond,
              30 * 60, 1.0);
  Step();
  // 60 minutes less the 30 already elapsed leaves 30:0. The seconds are not padded to two digits.
  EXPECT_EQ(lobby().m_strStaminaRecoverTime, "Next Recover 30:0");
  // The label shows only while the button is held, so press and release are sent as separate
  // commands.
  Cmd({{"cmd", "press"}, {"button", "ib_StaminaView"}});
  EXPECT_EQ(UiText("lb_StaminaRecover"), "Next Recover 30:0");
  Cmd({{"cmd", "release"}, {"button", "ib_StaminaView"}});
  EXPECT_FALSE(UiVisible("lb_StaminaRecover"));
}

// One point per hour with nothing cut off: 10 hours give 10 and 30 hours give 30.
TEST_F(LobbyTopics, StaminaHasNoCapWhenLongAway) {
  const std::pair<int, int> cases[] = {{10, 10}, {30, 30}};
  for (auto [hours, expected] : cases) {
    Open();
    account().SetStamina(0);
    account().m_tStaminaUsedTime = Clock::Now().AddSeconds(-hours * 3600.0);
    Save();
    Open();
    EXPECT_EQ(account().GetStamina(), expected) << hours << " h";
  }
  // The loop's last case left 30 stamina, and at that amount the handler shows the full text in
  // place of a countdown.
  Cmd({{"cmd", "call"}, {"handler", "OnPressedRecoverTimeView"}});
  EXPECT_EQ(UiText("lb_StaminaRecover"), "Stamina is full");
}

TEST_F(LobbyTopics, FreeGoldCountdownThenFreeSign) {
  Open();
  // Two seconds of the wait are already used up, so only about three remain and the test can run
  // the countdown to its end.
  account().m_tAddGoldTime = Clock::Now().AddSeconds(-2);
  Save();
  Open();
  Step();
  Press("ib_AddGold");
  Step();
  EXPECT_TRUE(UiVisible("lb_AddGold_Time"));
  EXPECT_EQ(UiText("lb_AddGold_Time"), "Next Watch 0:3");
  Step(200);  // a little over 3 s
  EXPECT_FALSE(UiVisible("lb_AddGold_Time"));
  EXPECT_TRUE(UiVisible("lb_FreeGoldCharge"));
  EXPECT_TRUE(lobby().m_bAddGoldRecover);
}

// A start time one hour ahead of the clock makes the elapsed time negative. That must read as
// still waiting: neither the ready flag nor the advert button may come on.
TEST_F(LobbyTopics, AClockSetBackKeepsTheRewardCounting) {
  Open();
  account().m_tRandomBoxTime = Clock::Now().AddSeconds(3600);
  Save();
  Open();
  Step(5);
  EXPECT_FALSE(lobby().m_bRandomBoxRecover);
  EXPECT_FALSE(UiEnabled("ib_BuyRandomBox_AD"));
}

// The limit looks at the gold held before buying: 300000 is refused, 299999 is accepted even
// though the purchase then ends above the limit.
TEST_F(LobbyTopics, GoldPackLimitIsStrictlyAbove299999) {
  Open();
  Press("ib_StoreBtn");
  Press("ib_storeGold");
  account().SetGold(300000);
  Press("ib_Gold01_BuyButton");
  EXPECT_EQ(lobby().m_MessageBox.m_eMessagBoxType, MessageBoxType::e_OK);
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1040));
  // Dismisses the refusal so the purchases below start without a message box open.
  Press("ib_OK");
  account().SetGold(299999);
  // 150 cash covers the first pack at 100 but not the second at 200, which separates the two
  // outcomes below.
  account().SetCash(150);
  // Neither press is confirmed yet. Only one pending purchase is kept, so the second press
  // replaces the first and ib_Yes acts on e_GOLD_2.
  Press("ib_Gold01_BuyButton");
  Press("ib_Gold02_BuyButton");  // the later pack wins
  EXPECT_EQ(lobby().m_Store.m_eBuyItemType, BUY_ITEM::e_GOLD_2);
  Press("ib_Yes");
  EXPECT_EQ(account().GetGold(), 299999) << "200 cash is not held";
  Press("ib_Gold01_BuyButton");
  // Drains the requests recorded so far, so that the list taken after ib_Yes holds only what this
  // purchase sent.
  TakeRequests();
  Press("ib_Yes");
  // 299999 + 1200 = 301199 gold, and 150 - 100 = 50 cash.
  EXPECT_EQ(account().GetGold(), 301199);
  EXPECT_EQ(account().GetCash(), 50);
  const auto money = Matching(TakeRequests(), "updateMoney.php");
  // The checks below index three entries, so a different count has to stop the test here. The
  // order is part of the expectation: the gold gained, then type 2 with nothing to take, sent even
  // at 0, then type 1 with the 100 spent.
  ASSERT_EQ(money.size(), 3u);
  EXPECT_NE(money[0].find("type=0&money=1200"), std::string::npos);
  EXPECT_NE(money[1].find("type=2&money=0"), std::string::npos);
  EXPECT_NE(money[2].find("type=1&money=-100"), std::string::npos);
}

// The box costs 100. The 40 free cash goes first and the other 60 comes out of the 100 paid cash,
// leaving 0 and 40.
TEST_F(LobbyTopics, BoxForCashSpendsFreeCashFirst) {
  Open();
  Press("ib_StoreBtn");
  account().SetCash(100);
  account().SetFreeCash(40);
  Press("ib_BuyRandomBox_Cash");
  EXPECT_EQ(account().GetFreeCash(), 0);
  EXPECT_EQ(account().GetCash(), 40);
  EXPECT_TRUE(UiVisible("obj_BuyRandomItem"));
  // The draw is random, so the test can only ask for some valid ID, not a particular item.
  EXPECT_GT(lobby().m_Store.m_nLastBoxItemID, 0);
  Press("ib_BuyItemClose");
  EXPECT_TRUE(UiVisible("obj_StoreTabRandomBox"));
  // 999 gold is too little for the box, so the message appears and the item popup stays closed.
  account().SetGold(999);
  Press("ib_BuyRandomBox_Gold");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1009));
  EXPECT_FALSE(UiVisible("obj_BuyRandomItem"));
}

TEST_F(LobbyTopics, ABoxedWeaponAlreadyOwnedGivesTwiceItsLevelInMaterial) {
  Open();
  // Own every weapon a box can give, so whatever is drawn is already there.
  for (const Weapons& w : dm().GetWeaponData().Rows()) {
    account().AddInvenWeapon(w.nID, 0, dm().GetWeaponData(), dm().GetItemData());
  }
  // Several draws, because each may land on a different weapon with its own level and material.
  for (int draw = 0; draw < 5; ++draw) {
    // Counted afresh before each draw over all materials 1101 to 1107, so what earlier draws gave
    // does not enter the difference.
    const int before = [&] {
      int n = 0;
      for (int m = 1101; m <= 1107; ++m) n += ItemCount(account(), m);
      return n;
    }();
    const int nID = lobby().OpenRandomBoxWeapon(false);
    int after = 0;
    for (int m = 1101; m <= 1107; ++m) after += ItemCount(account(), m);
    // A drawn weapon of level 3, for example, must add 6 materials in total.
    EXPECT_EQ(after - before, 2 * dm().GetItemData().GetLevel(nID)) << nID;
    const int nMat = EnchantMaterialOf(dm().GetWeaponData().GetType(nID));
    EXPECT_GT(ItemCount(account(), nMat), 0);
    // Each match adds 1, so a result of 1 shows that the duplicate became material instead of a
    // second inventory entry.
    int copies = 0;
    for (const InventoryWeapons& w : account().m_InventoryWeapons) copies += w.nID == nID;
    EXPECT_EQ(copies, 1);
  }
}

// Catalogue buttons are named "ib_" plus the weapon name, and the press has to lead back to that
// weapon's ID. Taking the first table row keeps the test free of a fixed name.
TEST_F(LobbyTopics, WeaponCatalogueButtonsCarryTheWeaponName) {
  Open();
  Press("ib_StoreBtn");
  const Weapons& first = dm().GetWeaponData().Rows().front();
  Press("ib_" + first.strName);
  EXPECT_EQ(lobby().m_Store.m_nBuyWeaponID, first.nID);
  EXPECT_TRUE(UiVisible("obj_StoreWeaponPopup"));
  EXPECT_NE(UiText("lb_StoreWeaponState").find("- Max Bullet : "), std::string::npos);
  Press("ib_StoreWeaponClose");
  EXPECT_FALSE(UiVisible("obj_StoreWeaponPopup"));
}

TEST_F(LobbyTopics, EquippingIntoAnOccupiedSlotAndTakingOff) {
  Open();
  const Player& p = account().GetPlayer(0);
  const int nOld = p.m_EquipWeapon[1].nID;
  // Without a weapon already in slot 1 the test would not cover replacement at all, so it stops
  // here.
  ASSERT_GT(nOld, 0);
  account().AddInvenWeapon(2001, 0, dm().GetWeaponData(), dm().GetItemData());
  Press("ib_InventoryBtn");
  Press("ib_PrimaryWeapon_Info_bg");
  EXPECT_TRUE(UiVisible("obj_InvenItemList"));
  const std::string name = dm().GetWeaponData().GetName(2001);
  // The handler is told which weapon is meant through the button name alone, so the name comes
  // from the weapon table.
  Cmd({{"cmd", "call"}, {"handler", "OnPressInvenEquipWeapon"}, {"button", "ib_" + name}});
  EXPECT_EQ(account().GetPlayer(0).m_EquipWeapon[1].nID, 2001);
  // Equipping touches three records: the slot takes the new ID, the new entry is flagged and tied
  // to character 1001, and the replaced entry loses its flag. If one were missed, slot and
  // inventory would disagree.
  EXPECT_TRUE(WeaponEntry(account(), 2001)->bEquiped);
  EXPECT_EQ(WeaponEntry(account(), 2001)->nChar, 1001);
  EXPECT_FALSE(WeaponEntry(account(), nOld)->bEquiped);
  EXPECT_FALSE(UiVisible("obj_InvenItemList"));
  // The same button again takes it off and the list stays open.
  Press("ib_PrimaryWeapon_Info_bg");
  Cmd({{"cmd", "call"}, {"handler", "OnPressInvenEquipWeapon"}, {"button", "ib_" + name}});
  // An ID of 0 marks an empty slot.
  EXPECT_EQ(account().GetPlayer(0).m_EquipWeapon[1].nID, 0);
  EXPECT_FALSE(WeaponEntry(account(), 2001)->bEquiped);
  EXPECT_TRUE(UiVisible("obj_InvenItemList"));
}

// Weapons and items have separate info popups but share one list. Opening either popup hides the
// list, and closing it must bring the list back without showing the other popup.
TEST_F(LobbyTopics, ClosingAnInfoPopupGoesBackToItsOwnList) {
  Open();
  account().AddInvenItem(1301);
  Press("ib_InventoryBtn");
  struct Case {
    const char* slot;
    const char* infoHandler;
    std::string button;
    const char* popup;
    const char* closeHandler;
  };
  const Case cases[] = {
      {"ib_PrimaryWeapon_Info_bg", "OnPressInvenInfoWeapon",
       "ib_" + dm().GetWeaponData().GetName(account().GetPlayer(0).m_EquipWeapon[1].nID),
       "obj_InventoryWeaponInfoPopup", "OnPressEnchantClose"},
      {"ib_ItemSlot_01", "OnPressInvenInfoItem", "ib_" + dm().GetItemData().GetName(1301),
       "obj_InventoryItemInfoPopup", "OnPressItemInfoClose"},
  };
  for (const Case& c : cases) {
    Press(c.slot);
    Cmd({{"cmd", "call"}, {"handler", c.infoHandler}, {"button", c.button}});
    EXPECT_TRUE(UiVisible(c.popup)) << c.popup;
    EXPECT_FALSE(UiVisible("obj_InvenItemList")) << c.popup;
    Cmd({{"cmd", "call"}, {"handler", c.closeHandler}});
    EXPECT_FALSE(UiVisible(c.popup)) << c.popup;
    // This compares pointers, not text. It works because c refers to an element of cases itself,
    // so its popup pointer is the very one stored in the table.
    EXPECT_FALSE(UiVisible(c.popup == cases[0].popup ? cases[1].popup : cases[0].popup)) << c.popup;
    EXPECT_TRUE(UiVisible("obj_InvenItemList")) << c.popup;
    // Closes the list so the next case opens it from its own slot.
    lobby().OnPressInvenListClose();
  }
}

// Item 1101 is an enchant material: equipping it is refused with a message and the slot keeps ID
// 0.
TEST_F(LobbyTopics, EnchantItemsCannotBeEquippedAndTheOverviewShowsEmptySlots) {
  Open();
  account().AddInvenItem(1101);
  Press("ib_InventoryBtn");
  Press("ib_ItemSlot_01");
  Cmd({{"cmd", "call"}, {"handler", "OnPressInvenEquipItem"}, {"button", "ib_" + dm().GetItemData().GetName(1101)}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1007));
  EXPECT_EQ(account().GetPlayer(0).m_EquipedItems[0].nID, 0);
  account().GetPlayer(0).m_EquipWeapon[2] = {};
  Press("ib_OverviewBtn");
  // Checks only what follows the last slash, where the emptied weapon slot 2 must read 0.00.
  EXPECT_EQ(UiText("lb_Dps01").substr(UiText("lb_Dps01").rfind('/') + 1), "0.00");
  Press("ib_BackupWeapon_Info_bg");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1004));
  // The level is written straight into the player, so the overview has to be refreshed by hand
  // before its label can change.
  account().GetPlayer(0).m_nLevel = 30;
  lobby().RefreshOverviewEquipInfo();
  EXPECT_EQ(UiText("lb_Exp01"), "Max Level");
}

TEST_F(LobbyTopics, EnchantChecksLevelMoneyAndMaterial) {
  Open();
  const int nID = account().GetPlayer(0).m_EquipWeapon[0].nID;
  // The pointer is kept for the whole test, so later checks on w see what the enchant handler did
  // to the real inventory entry.
  InventoryWeapons* w = WeaponEntry(account(), nID);
  ASSERT_NE(w, nullptr);
  // Level 10 is the top: both cost labels say so, and an enchant attempt changes nothing but the
  // message.
  w->nLevel = 10;
  lobby().RefreshInvenInfoWeapon(nID);
  EXPECT_EQ(UiText("lb_EnchatCostGold"), "Max Level");
  EXPECT_EQ(UiText("lb_EnchatCostMat"), "Max Level");
  Cmd({{"cmd", "call"}, {"handler", "OnPressEnchantItem"}, {"button", "ib_GoldEnchant_Button"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1008));
  EXPECT_EQ(w->nLevel, 10);

  w->nLevel = 1;
  const EnchantPrice price = EnchantPriceAt(dm().GetWeaponData().GetPrice(nID), 1);
  lobby().RefreshInvenInfoWeapon(nID);
  EXPECT_EQ(UiText("lb_EnchantGoldRate").substr(0, 5), "100% ");
  // Exactly the price in gold gets past the money check, so the refusal can only come from the
  // missing material. Gold is unchanged afterwards, which shows that both checks come before
  // anything is spent.
  account().SetGold(price.nGold);
  Cmd({{"cmd", "call"}, {"handler", "OnPressEnchantItem"}, {"button", "ib_GoldEnchant_Button"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1011)) << "no material";
  EXPECT_EQ(account().GetGold(), price.nGold);
  const int nMat = EnchantMaterialOf(dm().GetWeaponData().GetType(nID));
  for (int i = 0; i < price.nMaterial; ++i) account().AddInvenItem(nMat);
  Cmd({{"cmd", "call"}, {"handler", "OnPressEnchantItem"}, {"button", "ib_GoldEnchant_Button"}});
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1013));
  EXPECT_EQ(w->nLevel, 2);
  EXPECT_EQ(account().GetGold(), 0);
  EXPECT_EQ(ItemCount(account(), nMat), 0) << "a stack of exactly N is emptied";
  // The slot holds its own copy of the weapon, so a level raised only in the inventory would leave
  // the equipped one behind.
  EXPECT_EQ(account().GetPlayer(0).m_EquipWeapon[0].nLevel, 2) << "the pistol slot's copy follows";
}

TEST_F(LobbyTopics, GoldRepairRestoresFullDurabilityAtTheRulePrice) {
  Open();
  Player& p = account().GetPlayer(0);
  const int nID = p.m_EquipWeapon[0].nID;
  const WeaponData& wd = dm().GetWeaponData();
  const int M = wd.GetDurability(nID);
  // Durability is stored both in the slot and in the inventory entry. Both are lowered here, and
  // both must be back at M after the repair.
  p.m_EquipWeapon[0].nDurability = M / 2;
  WeaponEntry(account(), nID)->nDurability = M / 2;
  Press("ib_OverviewBtn");
  Press("ib_Pistol_Info_bg");
  const int nCost = RepairCost(wd.GetPrice(nID), M, M / 2, p.m_EquipWeapon[0].nLevel);
  // A cost of 0 would make nCost - 1 negative and the price checks below meaningless.
  ASSERT_GT(nCost, 0);
  EXPECT_EQ(lobby().m_Enchant.m_nRepairCost, nCost);
  // One gold short is refused; the exact price is accepted and leaves 0.
  account().SetGold(nCost - 1);
  Press("ib_Repair");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1006));
  account().SetGold(nCost);
  Press("ib_Repair");
  EXPECT_EQ(p.m_EquipWeapon[0].nDurability, M);
  EXPECT_EQ(WeaponEntry(account(), nID)->nDurability, M);
  EXPECT_EQ(account().GetGold(), 0);
  EXPECT_EQ(lobby().m_Enchant.m_nRepairCost, 0);
  // At full durability the paid and the advert repair are both turned down with the same message.
  Press("ib_Repair");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1005));
  Press("ib_RepairAD");
  EXPECT_EQ(lobby().m_MessageBox.m_strMessage, dm().GetText(1005));
}

TEST_F(LobbyTopics, AttendanceDaySevenGivesFreeCashWithoutAMoneyReport) {
  Open();
  // Six days are counted and the last was yesterday, so the next check is the seventh.
  account().m_nAttendanceCount = 6;
  account().m_tAttendanceDate = Clock::Now().AddSeconds(-86400);
  Save();
  Open();
  Press("ib_Attendance");
  EXPECT_TRUE(UiEnabled("ib_AttendanceCheck"));
  const int nFree = account().GetFreeCash();
  Press("ib_AttendanceCheck");
  EXPECT_EQ(account().m_nAttendanceCount, 7);
  EXPECT_EQ(account().GetFreeCash(), nFree + 100);
  EXPECT_EQ(UiText("lb_BuyItemName"), "100 Cash-Point");
  const auto sent = TakeRequests();
  // The reward is free cash, and no request matching updateMoney may go out for it; only the
  // attendance itself is reported.
  EXPECT_TRUE(Matching(sent, "updateMoney").empty());
  EXPECT_EQ(Matching(sent, "updateAttendance.php").size(), 1u);
  EXPECT_TRUE(account().m_bAttendanceReward2X);
  EXPECT_FALSE(UiEnabled("ib_AttendanceCheck"));
}

TEST_F(LobbyTopics, AttendanceMonthAndDayRules) {
  // The first three fields are the saved state, the last three what reopening the lobby must make
  // of it. The dates are read against the fixture's clock, which stands on 2026-12-24.
  struct Case {
    const char* szLast;
    int nCount;
    bool b2X;
    int nCountAfter;
    bool bOffered;
    bool b2XAfter;
  };
  const Case cases[] = {
      {"2026-12-23T10:00:00", 5, true, 5, true, false},   // later day, same month: next day; yesterday's double lapses
      {"2026-11-30T10:00:00", 20, false, 0, true, false},  // a new month starts again at 0
      {"2026-12-24T07:00:00", 5, true, 5, false, true},   // already attended today
      {"2026-12-20T07:00:00", 28, false, 28, false, false},  // all 28 taken this month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szLast);
    Open();
    account().m_tAttendanceDate = *ParseIsoDateTime(c.szLast, DateTimeKind::Local);
    account().m_nAttendanceCount = c.nCount;
    account().m_bAttendanceReward2X = c.b2X;
    Save();
    // The month and day rules are applied on this second Open; nothing is pressed.
    Open();
    EXPECT_EQ(account().m_nAttendanceCount, c.nCountAfter);
    EXPECT_EQ(UiEnabled("ib_AttendanceCheck"), c.bOffered);
    EXPECT_EQ(account().m_bAttendanceReward2X, c.b2XAfter);
  }
}

TEST_F(LobbyTopics, FirstAttendanceGivesGoldAndReportsIt) {
  Open();
  Press("ib_Attendance");
  Press("ib_AttendanceCheck");
  // A new account starts with 0 gold, so the whole balance is the first day's 500. Unlike the
  // seventh day's free cash, gold is also sent as a money report.
  EXPECT_EQ(account().GetGold(), 500 + 0);
  const auto sent = TakeRequests();
  EXPECT_EQ(Matching(sent, "type=0&money=500").size(), 1u);
  EXPECT_EQ(Matching(sent, "updateAttendance.php").size(), 1u);
  EXPECT_EQ(UiText("lb_BuyItemName"), "500 Golds");
}

// Levels run from 0 to 4. A press at either end leaves the value alone instead of wrapping round,
// and one step down from 4 gives 3, "High".
TEST_F(LobbyTopics, GraphicsButtonsStayInRange) {
  Open();
  Press("ib_Option");
  account().m_nGraphics = 0;
  Press("ib_Graphic_select_left");
  EXPECT_EQ(account().m_nGraphics, 0);
  EXPECT_EQ(UiText("lb_Graphics"), "Very Low");
  account().m_nGraphics = 4;
  Press("ib_Graphic_select_right");
  EXPECT_EQ(account().m_nGraphics, 4);
  Press("ib_Graphic_select_left");
  EXPECT_EQ(UiText("lb_Graphics"), "High");
}

TEST_F(LobbyTopics, LanguageTogglesBetweenKoreanAndUnknown) {
  Open();
  // A language other than Korean is shown as English, and the first toggle goes to Korean.
  account().m_eLanguageOption = SystemLanguage::French;
  Press("ib_Option");
  EXPECT_EQ(UiText("lb_Language"), "English");
  Press("ib_Language");
  EXPECT_EQ(account().m_eLanguageOption, SystemLanguage::Korean);
  EXPECT_EQ(UiText("lb_Language"), "한국어");
  Press("ib_Language");
  // Toggling away from Korean stores the value 40; the French chosen earlier does not come back.
  EXPECT_EQ(static_cast<int>(account().m_eLanguageOption), 40);
  Press("ib_Sound");
  EXPECT_FALSE(account().m_bSoundOption);
  EXPECT_EQ(UiText("lb_Sound"), "OFF");
  // The toggle is set through its UI path, and the account is checked after a frame has run.
  Cmd({{"cmd", "set"}, {"path", "ui.tg_ControlNormal.value"}, {"value", true}});
  Step();
  EXPECT_EQ(account().m_nController, 1);
  Press("ib_OptionClose");
  // The test does not call Save itself, so the sound setting can only survive this reopening if
  // closing the options wrote it.
  Open();
  EXPECT_FALSE(account().m_bSoundOption) << "closing the menu saves";
}

TEST_F(LobbyTopics, ResolutionSwitchesOnlyWhenBothSidesAreLarger) {
  struct Case {
    int nGraphics;
    bool bChanged;
    int nWidth;
  };
  // Starting from 1280 x 720, level 4 leaves the screen as it is and level 2 brings the width down
  // to 1024.
  const Case cases[] = {{4, false, 1280}, {2, true, 1024}};
  for (const Case& c : cases) {
    Open();
    account().m_nGraphics = c.nGraphics;
    Save();
    // Puts both the stored resolution and the device back to the same start, with the flag
    // cleared, so that a change seen afterwards comes from this case's Open.
    dm().m_Resolution = Resolution{1280, 720, false};
    Device::SetResolution(1280, 720, false);
    Open();
    EXPECT_EQ(dm().m_Resolution.bChangeResolution, c.bChanged) << "level " << c.nGraphics;
    EXPECT_EQ(Device::ScreenWidth(), c.nWidth);
  }
}

}  // namespace
}  // namespace gw
