// The bot's lobby actions through the real lobby: each action is checked by what it
// did to the account, since that is what the player keeps.

#include "bot/lobby_actions.h"

#include "bot_fixture.h"
#include "platform/clock/clock.h"

namespace gw::bot::test {
namespace {

// Runs single lobby actions, and at the end a whole visit, against a session's account and
// compares gold, inventory and hero equipment with what should remain. A test that edits the
// account calls SaveAndReopen before it builds LobbyActions, so the action starts from the
// reopened save. The LobbyVisit handed to an action gathers its counters, flags and errors.
// Balances are then checked against those counters or against values the test worked out
// beforehand.
class LobbyActionsTest : public BotFixture {
 protected:
  // Enough for a test with one visit. Loops and repeated calls make their own LobbyVisit, so that
  // counts and flags start fresh.
  LobbyVisit visit;
  // Looks at the member visit alone; a test with a local LobbyVisit has to check that one's errors
  // itself.
  void ExpectNoErrors() {
    EXPECT_TRUE(visit.vecErrors.empty()) << visit.ToJson().dump();
  }
};

TEST_F(LobbyActionsTest, ChecksInOncePerCalendarDayAndAgainTheNextMorning) {
  LobbyActions lobby(*m_pSession);
  // Read before the check-in, so the reward is measured as a difference and the starting balance
  // does not matter.
  const int gold = account().GetGold();
  lobby.CheckIn(visit);
  EXPECT_TRUE(visit.bCheckedIn);
  EXPECT_EQ(account().m_nAttendanceCount, 1);
  EXPECT_EQ(account().GetGold(), gold + 500);  // day 1 of the board

  // The first report already has bCheckedIn set, so only a fresh one can show that the second call
  // was refused.
  LobbyVisit again;
  lobby.CheckIn(again);
  EXPECT_FALSE(again.bCheckedIn);
  EXPECT_EQ(account().m_nAttendanceCount, 1);

  LobbyVisit tomorrow;
  lobby.SleepUntilNextMorning(tomorrow);
  EXPECT_EQ(tomorrow.nClockSeconds, 24 * 3600);  // 08:00 to 08:00
  // Nineteen characters reach exactly to the seconds; whatever follows them in the reply is not
  // compared.
  EXPECT_EQ(Cmd({{"cmd", "clock"}}).value("now", std::string()).substr(0, 19), "2026-12-02T08:00:00");
  lobby.CheckIn(tomorrow);
  EXPECT_TRUE(tomorrow.bCheckedIn);
  EXPECT_EQ(account().m_nAttendanceCount, 2);
  EXPECT_TRUE(tomorrow.vecErrors.empty()) << tomorrow.ToJson().dump();
  ExpectNoErrors();
}

TEST_F(LobbyActionsTest, WaitsForOneStaminaPointByTheClock) {
  // The stamina clock started now, with nothing left.
  account().SetStamina(0);
  // With the stamp at the present moment no part of the interval has run yet, so the wait is the
  // full 3600 seconds.
  account().m_tStaminaUsedTime = Clock::Now();
  SaveAndReopen();
  LobbyActions lobby(*m_pSession);
  lobby.WaitForStamina(visit);
  EXPECT_EQ(account().GetStamina(), 1);
  EXPECT_EQ(visit.nClockSeconds, 3600);
  ExpectNoErrors();
}

TEST_F(LobbyActionsTest, RepairsWornWeaponsOnlyWithGoldToPayForIt) {
  struct Case {
    const char* name;
    int gold;
    bool repaired;
  };
  for (const Case& c : {Case{"rich", 5000, true}, Case{"broke", 0, false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one account, and the first leaves it repaired and charged, so gold and
    // durability are set again each time.
    account().SetGold(c.gold);
    hero().m_EquipWeapon[1].nDurability = 10;
    // Durability is held twice, in the hero's equipped record and in the inventory row with the
    // same nID. Both must start at 10, and both are checked after the repair.
    for (InventoryWeapons& w : account().m_InventoryWeapons) {
      if (w.nID == hero().m_EquipWeapon[1].nID) w.nDurability = 10;
    }
    SaveAndReopen();
    LobbyActions lobby(*m_pSession);
    LobbyVisit v;
    lobby.RepairWeapons(v);
    const int full = m_pSession->game().Data().GetWeaponData().GetDurability(hero().m_EquipWeapon[1].nID);
    EXPECT_EQ(hero().m_EquipWeapon[1].nDurability, c.repaired ? full : 10);
    EXPECT_EQ(Weapon(hero().m_EquipWeapon[1].nID)->nDurability, c.repaired ? full : 10);
    EXPECT_EQ(v.nRepairs, c.repaired ? 1 : 0);
    // The price is not fixed here: the balance must fall by exactly what the visit reports, which
    // for the broke case is 0 - 0.
    EXPECT_EQ(account().GetGold(), c.gold - v.nRepairGold);
    if (c.repaired) {
      EXPECT_GT(v.nRepairGold, 0);
    }
    EXPECT_TRUE(v.vecErrors.empty()) << v.ToJson().dump();
  }
}

TEST_F(LobbyActionsTest, EquipsTheBestUsableWeaponsAndFillsItemSlots) {
  // A better AK (2203), a better pistol that is worn out (2005) and one another
  // character wears (2003): only the AK may be taken.
  ASSERT_TRUE(account().AddInvenWeapon(2203, 0, m_pSession->game().Data().GetWeaponData(), m_pSession->game().Data().GetItemData()));
  ASSERT_TRUE(account().AddInvenWeapon(2005, 0, m_pSession->game().Data().GetWeaponData(), m_pSession->game().Data().GetItemData()));
  ASSERT_TRUE(account().AddInvenWeapon(2003, 1002, m_pSession->game().Data().GetWeaponData(), m_pSession->game().Data().GetItemData()));
  for (InventoryWeapons& w : account().m_InventoryWeapons) {
    if (w.nID == 2005) w.nDurability = 1;
    // The comma makes one statement of both assignments, so both depend on the if.
    if (w.nID == 2003) w.bEquiped = true, w.nSlot = 0;
  }
  ASSERT_TRUE(account().AddInvenItem(1301));  // a healing item
  ASSERT_TRUE(account().AddInvenItem(1101));  // enchant material: never equipped
  SaveAndReopen();
  LobbyActions lobby(*m_pSession);
  lobby.EquipBest(visit);
  ExpectNoErrors();
  // Neither the worn-out 2005 nor 2003, worn by character 1002, displaces 1901.
  EXPECT_EQ(hero().m_EquipWeapon[0].nID, 1901);
  // The old primary moves down to the backup slot, the new AK takes its place.
  EXPECT_EQ(hero().m_EquipWeapon[1].nID, 2203);
  EXPECT_EQ(hero().m_EquipWeapon[2].nID, 1951);
  EXPECT_TRUE(Weapon(2203)->bEquiped);
  EXPECT_EQ(Weapon(2203)->nChar, 1001);
  EXPECT_EQ(Weapon(2003)->nChar, 1002);
  EXPECT_EQ(hero().m_EquipedItems[0].nID, 1301);
  // The second slot stays empty although 1101 is in the inventory, so a free slot is no reason to
  // equip material.
  EXPECT_EQ(hero().m_EquipedItems[1].nID, 0);
  EXPECT_EQ(Item(1101)->nEquipedSlot, 0);

  // Nothing better: a second pass changes nothing.
  LobbyVisit again;
  lobby.EquipBest(again);
  EXPECT_EQ(again.nEquips, 0);
  EXPECT_TRUE(again.vecErrors.empty()) << again.ToJson().dump();
}

TEST_F(LobbyActionsTest, EnchantsWithMaterialAndSpareGoldOnly) {
  struct Case {
    const char* name;
    int gold;
    int material;
    bool tried;
  };
  // The primary (Scrapper AK, level 1) needs 2 AK parts and 1.2 × its price in gold.
  const int price = static_cast<int>(m_pSession->game().Data().GetWeaponData().GetPrice(1951) * 1.2f);
  const LobbyBudget budget;
  // The first two cases sit on either side of the limit: price plus reserve is just enough, one
  // gold less is not. The third has ample gold but one part of the two.
  for (const Case& c : {Case{"enough", price + budget.nRepairReserve, 2, true},
                        Case{"no spare gold", price + budget.nRepairReserve - 1, 2, false},
                        Case{"short of material", 100000, 1, false}}) {
    SCOPED_TRACE(c.name);
    account().SetGold(c.gold);
    // The first case raises the weapon to level 2, so the level is put back in the inventory row
    // and in the equipped record.
    for (InventoryWeapons& w : account().m_InventoryWeapons) {
      if (w.nID == 1951) w.nLevel = 1;
    }
    hero().m_EquipWeapon[1].nLevel = 1;
    // Removes leftover parts until the call reports that there was none, so each case has exactly
    // its own count.
    while (account().RemoveInvenItem(1103)) {
    }
    for (int i = 0; i < c.material; ++i) ASSERT_TRUE(account().AddInvenItem(1103));
    SaveAndReopen();
    LobbyActions lobby(*m_pSession, budget);
    LobbyVisit v;
    lobby.EnchantWeapons(v);
    EXPECT_TRUE(v.vecErrors.empty()) << v.ToJson().dump();
    // An attempt is counted as a success or a failure, so the sum tells whether one was made.
    EXPECT_EQ(v.nEnchants + v.nEnchantFails, c.tried ? 1 : 0);
    if (c.tried) {
      // Levels 1 and 2 always succeed with gold.
      EXPECT_EQ(Weapon(1951)->nLevel, 2);
      EXPECT_EQ(hero().m_EquipWeapon[1].nLevel, 2);
      // In the tried case this leaves exactly nRepairReserve.
      EXPECT_EQ(account().GetGold(), c.gold - price);
      EXPECT_EQ(Item(1103), nullptr);  // both parts used up
    } else {
      EXPECT_EQ(Weapon(1951)->nLevel, 1);
      EXPECT_EQ(account().GetGold(), c.gold);
    }
  }
}

TEST_F(LobbyActionsTest, BuysABoxOnlyAboveTheRepairReserve) {
  const LobbyBudget budget;
  // A box costs 1000. The first amount pays for one and ends exactly on the reserve, which also
  // rules out a second box; the other is one gold short.
  for (const int gold : {1000 + budget.nRepairReserve, 999 + budget.nRepairReserve}) {
    SCOPED_TRACE(gold);
    account().SetGold(gold);
    SaveAndReopen();
    LobbyActions lobby(*m_pSession, budget);
    LobbyVisit v;
    lobby.BuyBoxes(v);
    const bool bought = gold >= 1000 + budget.nRepairReserve;
    EXPECT_EQ(v.nBoxes, bought ? 1 : 0);
    EXPECT_EQ(account().GetGold(), bought ? gold - 1000 : gold);
    EXPECT_TRUE(v.vecErrors.empty()) << v.ToJson().dump();
  }
}

TEST_F(LobbyActionsTest, AVisitLeavesTheLobbyOnTheWorldMapWithNothingOpen) {
  account().SetGold(20000);
  for (int i = 0; i < 4; ++i) account().AddInvenItem(1103);
  account().AddInvenItem(1501);
  SaveAndReopen();
  LobbyActions lobby(*m_pSession);
  lobby.Visit(visit);
  ExpectNoErrors();
  EXPECT_TRUE(visit.bCheckedIn);
  // A reply without a value reads as -1 and fails the check.
  EXPECT_EQ(Cmd({{"cmd", "get"}, {"path", "LobbyScene.m_eLobbyStatus"}}).value("value", -1), 0);
  for (const char* widget : {"ib_OK", "ib_Yes", "ib_BuyItemClose", "ib_InvenListClose", "ib_AttendanceClose"}) {
    // The default is true, so a widget that cannot be read fails here instead of passing as
    // hidden.
    EXPECT_FALSE(Cmd({{"cmd", "get"}, {"path", std::string("ui.") + widget + ".visible"}}).value("value", true))
        << widget;
  }
}

}  // namespace
}  // namespace gw::bot::test
