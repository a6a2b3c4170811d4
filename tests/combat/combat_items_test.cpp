// Items in a running game: what set-up takes from the account, the slot buttons, pickups
// and the ammunition box.

#include <algorithm>

#include "account/account.h"
#include "actors/drop_item_manager.h"
#include "data/constants.h"
#include "combat_fixture.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

// Checks how items behave once a fight is running: what set-up takes from the account, and what
// the slot buttons, pickups and ammunition box change. Equipment and inventory are filled in
// before Load, because set-up reads them there. After Load the tests call the game's own handlers
// and read the slot arrays, weapon records and counters they change. The last two tests go one
// step further out and let a real pickup object report to the game.
constexpr int kHealing = 1303;  // a healing item
constexpr int kGrenade = 1501;
constexpr int kStamina = 1401;
constexpr int kMagazine2 = 1202;  // gauge 2

// Puts weapons in slots 0 and 1 but leaves Load to the tests, since item equipment has to be in
// place before the game is set up.
class ItemsGame : public CombatGame {
 public:
  void SetUp() override {
    CombatGame::SetUp();
    Equip(0, 1901);
    Equip(1, 2201);
  }
  // OnPressItemSlot takes the button's object rather than an index, so a press on slot i must pass
  // the object of that slot.
  GameObject& SlotButton(int i) { return gc().m_Items.m_ibItemSlot[i]->gameObject(); }
};

TEST_F(ItemsGame, SetUpUsesUpOneOfEachItemAndSaves) {
  Account& account = dm().GetAccount();
  // Stacks of 1 and 3 cover both outcomes of taking one item: 1 - 1 = 0 clears the equipment slot,
  // 3 - 1 = 2 keeps it.
  EquipItem(0, kHealing, 1);
  EquipItem(1, kStamina, 3);
  // The inventory holds matching entries at positions 4 and 7, which differ from equipment slots 0
  // and 1, so both places have to be updated for the same item.
  account.m_InventoryItems[4] = {kHealing, 1, 1, false, 1001};
  account.m_InventoryItems[7] = {kStamina, 3, 2, false, 1001};
  Load();

  EXPECT_EQ(Character().m_EquipedItems[0].nID, 0) << "the last healing item leaves the equipment";
  // The used-up entry must equal a default one; clearing the id alone is not enough if other
  // compared fields keep old values.
  EXPECT_EQ(account.m_InventoryItems[4], InventoryItems{});
  EXPECT_EQ(Character().m_EquipedItems[1].nStack, 2);
  EXPECT_EQ(account.m_InventoryItems[7].nID, kStamina);
  EXPECT_TRUE(gc().m_bHaveStaminaItem);
  EXPECT_TRUE(gc().m_Items.m_bItemTypeConsume[0]) << "still usable once in this game";
  EXPECT_TRUE(gc().m_Items.m_ibItemSlot[0]->enabled());
  EXPECT_FALSE(gc().m_Items.m_bItemTypeConsume[1]) << "a stamina item works passively";
  EXPECT_FALSE(gc().m_Items.m_ibItemSlot[1]->enabled());

  // Reading the file back shows that set-up saved the reduced stacks and did not just change them
  // in memory. The assert on the outcome comes before the loaded account is used.
  const SaveLoadResult saved = SaveData::LoadOrRecover(SAVE::FILE);
  ASSERT_EQ(saved.eOutcome, SaveLoadOutcome::e_Loaded);
  EXPECT_EQ(saved.account->GetPlayer(0).m_EquipedItems[0].nID, 0);
  EXPECT_EQ(saved.account->GetPlayer(0).m_EquipedItems[1].nStack, 2);
}

TEST_F(ItemsGame, HealingItemHealsItsGaugeInPercentOfMaximumOnce) {
  EquipItem(2, kHealing, 5);
  Load();
  const float gauge = static_cast<float>(dm().GetItemData().GetGauge(kHealing));
  const float max = player().GetMaxHP();
  ASSERT_GT(max, 0.0f);
  // Health starts near zero so that healing has room to show. With a gauge of 50 and a maximum of
  // 200, for example, 1 becomes 1 + 0.5 * 200 = 101.
  player().SetHP(1.0f);
  gc().OnPressItemSlot(SlotButton(2));
  EXPECT_NEAR(player().GetCurrentHP(), std::min(max, 1.0f + gauge * 0.01f * max), 1e-3f);
  EXPECT_EQ(gc().m_Items.m_nItemSlot[2], 0);
  EXPECT_FALSE(gc().m_Items.m_ibItemSlot[2]->enabled());
  const float after = player().GetCurrentHP();
  // The slot is empty now, so a second press must leave health as it is.
  gc().OnPressItemSlot(SlotButton(2));
  EXPECT_FLOAT_EQ(player().GetCurrentHP(), after);
}

TEST_F(ItemsGame, GrenadeSlotWaitsForTheReloadAndStartsAThrow) {
  EquipItem(0, kGrenade, 2);
  Load();
  // An empty clip with 30 spare bullets lets the reload start, which is the state the first press
  // has to meet.
  Selected().nCurrBullet = 0;
  Spare() = 30;
  gc().OnButtonReloadWeapon();
  ASSERT_TRUE(gc().m_Weapons.m_bReload);
  gc().OnPressItemSlot(SlotButton(0));
  EXPECT_EQ(gc().m_Items.m_nItemSlot[0], kGrenade) << "kept while reloading";
  EXPECT_FALSE(gc().m_Items.m_bGrenade);

  // Clearing the flag by hand ends the wait without running frames, so the second press differs
  // from the first in this flag alone.
  gc().m_Weapons.m_bReload = false;
  gc().OnPressItemSlot(SlotButton(0));
  EXPECT_EQ(gc().m_Items.m_nItemSlot[0], 0);
  EXPECT_TRUE(gc().m_Items.m_bGrenade);
  EXPECT_EQ(gc().m_Weapons.m_eAttackStatus, ATTACK_STATUS::e_GRANADE);
}

TEST_F(ItemsGame, PickedUpItemsFillEmptySlotsThenGoElsewhere) {
  // With slot 1 taken, the free slots are 0 and 2: the grenade goes to 0 and the next item must
  // skip 1 and land in 2.
  EquipItem(1, kHealing, 1);
  Load();
  EXPECT_TRUE(gc().SetEquipDropItem(kGrenade));
  EXPECT_EQ(gc().m_Items.m_nItemSlot[0], kGrenade);
  EXPECT_TRUE(gc().m_Items.m_bItemTypeConsume[0]);
  EXPECT_TRUE(gc().SetEquipDropItem(kHealing));
  EXPECT_EQ(gc().m_Items.m_nItemSlot[2], kHealing);
  EXPECT_FALSE(gc().SetEquipDropItem(kHealing)) << "all three slots hold items";
  EXPECT_FALSE(gc().SetEquipDropItem(kStamina)) << "only usable items go into slots";
}

TEST_F(ItemsGame, MagazineItemsAddClipsAndTheAmmoBoxResets) {
  Load();
  // This is a copy, so it keeps the counts from before both pickups.
  std::array<int, 3> before = gc().m_Weapons.m_nLeftBullet;
  const int gauge = dm().GetItemData().GetGauge(kMagazine2);
  ASSERT_EQ(gauge, 2);
  EXPECT_TRUE(gc().SetEquipDropItem(kMagazine2));
  EXPECT_TRUE(gc().SetEquipDropItem(kMagazine2));
  for (int s = 0; s < 3; ++s) {
    // An item adds its gauge in clips of each weapon's own size. Two items of gauge 2 give 4
    // clips, which for the 30-round weapon in slot 1 is 120 bullets.
    EXPECT_EQ(gc().m_Weapons.m_nLeftBullet[s], before[s] + 2 * gauge * gc().m_Weapons.m_stWeapon[s].nBullet) << s;
  }
  EXPECT_EQ(gc().m_Weapons.m_stWeapon[1].nBullet, 30);
  EXPECT_EQ(gc().m_Weapons.m_nLeftBullet[1] - before[1], 120);

  gc().m_Weapons.m_stWeapon[1].nCurrBullet = 3;
  gc().SetAmmoBox();
  for (int s = 0; s < 3; ++s) {
    const Weapons& w = gc().m_Weapons.m_stWeapon[s];
    // The box sets the spare count to exactly this product; it does not add to what is there.
    EXPECT_EQ(gc().m_Weapons.m_nLeftBullet[s], w.nBullet * w.nCurrMagazine) << s;
    EXPECT_EQ(w.nCurrBullet, w.nBullet) << s;
  }
}

// A pickup lying in a running game reaches the game through the reports the game
// implements: the ammunition box refills every weapon and its line shows on the HUD.
TEST_F(ItemsGame, APickupReportsToTheRunningGame) {
  // The prefabs must be registered before Instantiate can find one by its key.
  content::RegisterDropPrefabs();
  Load();
  gc().m_Weapons.m_stWeapon[1].nCurrBullet = 3;
  GameObjectRef box = world().Instantiate("Item/Items_AmmoBox", Vector3(0, 0, 50), Quaternion(1, 0, 0, 0));
  ASSERT_NE(box, nullptr);
  auto* pickup = box->GetComponent<DropItemManager>();
  ASSERT_NE(pickup, nullptr);
  Step(1);
  GameObjectRef toucher = world().CreateGameObject("Toucher");
  toucher->SetTag("Player");
  // The handler is called directly, so no physics overlap is needed; the toucher is a bare object
  // carrying the Player tag.
  pickup->OnTriggerEnter(*toucher);
  EXPECT_EQ(gc().m_Weapons.m_stWeapon[1].nCurrBullet, gc().m_Weapons.m_stWeapon[1].nBullet);
  ASSERT_NE(gc().m_Hud.m_lbInstanceMessage, nullptr);
  // Without this check, an empty label and an empty message would match and the comparison below
  // would prove nothing.
  EXPECT_FALSE(pickup->m_strMessage.empty());
  EXPECT_EQ(gc().m_Hud.m_lbInstanceMessage->GetText(), pickup->m_strMessage);
}

// Money lying in a running game is the game's to credit: the pickup reports it and the
// game's counters take it, as the result popup will count it.
TEST_F(ItemsGame, PickedUpMoneyIsCreditedByTheGame) {
  content::RegisterDropPrefabs();
  Load();
  struct Case {
    const char* szKey;
    int nID;
    // A pointer to member lets one loop body read either counter of the data manager.
    std::int32_t DataManager::*pCounter;
    int nLow, nHigh;
  };
  const Case cases[] = {{"Item/Items_Gold", DropItemManager::kGoldID, &DataManager::m_nGold, 10, 29},
                        {"Item/Items_Cash", DropItemManager::kCashID, &DataManager::m_nFreeCash, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szKey);
    // Comparing the difference keeps the starting balance out of the result; the amount itself may
    // vary within the inclusive limits of the case.
    const std::int32_t before = dm().*c.pCounter;
    GameObjectRef money = world().Instantiate(c.szKey, Vector3(0, 0, 50), Quaternion(1, 0, 0, 0));
    ASSERT_NE(money, nullptr);
    auto* pickup = money->GetComponent<DropItemManager>();
    ASSERT_NE(pickup, nullptr);
    pickup->SetDropItem(c.nID);
    Step(1);
    GameObjectRef toucher = world().CreateGameObject("Toucher");
    toucher->SetTag("Player");
    pickup->OnTriggerEnter(*toucher);
    EXPECT_GE(dm().*c.pCounter - before, c.nLow);
    EXPECT_LE(dm().*c.pCounter - before, c.nHigh);
    world().Destroy(toucher);
  }
}

}  // namespace
}  // namespace gw
