#include <gtest/gtest.h>

#include "account/account.h"
#include "data/item_data.h"
#include "data/weapon_data.h"

namespace gw {
namespace {

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = std::string(GW_TEST_FIXTURES) + "/data/minimal";
    weapons_.Load(dir);
    items_.Load(dir);
  }
  bool AddWeapon(Account& a, int id, int equipChar = 0) { return a.AddInvenWeapon(id, equipChar, weapons_, items_); }

  // Non-empty entries stand at the end of the array in ascending id order.
  template <class Array> static void ExpectSortedAtTheEnd(const Array& entries) {
    size_t firstUsed = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].nID != 0) {
        firstUsed = i;
        break;
      }
    }
    for (size_t i = firstUsed; i < entries.size(); ++i) {
      ASSERT_NE(entries[i].nID, 0) << "gap at " << i;
      if (i > firstUsed) {
        EXPECT_LT(entries[i - 1].nID, entries[i].nID) << i;
      }
    }
  }

  WeaponData weapons_;
  ItemData items_;
};

TEST_F(InventoryTest, AddingAWeaponFillsItFromTheTablesAndSorts) {
  Account a;
  a.m_InventoryWeapons[40].nSlot = 2;  // a stale slot number on an empty entry is kept
  ASSERT_TRUE(AddWeapon(a, 1001));    // an id with no table rows: durability and level 0
  ASSERT_TRUE(AddWeapon(a, 1905, 1003));
  ExpectSortedAtTheEnd(a.m_InventoryWeapons);
  EXPECT_EQ(a.m_InventoryWeapons[96].nID, 1001);
  EXPECT_EQ(a.m_InventoryWeapons[97].nID, 1901);
  EXPECT_EQ(a.m_InventoryWeapons[99].nID, 1951);
  const InventoryWeapons& added = a.m_InventoryWeapons[98];
  EXPECT_EQ(added.nID, 1905);
  EXPECT_TRUE(added.bNew);
  EXPECT_TRUE(added.bEquiped);
  EXPECT_EQ(added.nChar, 1003);
  EXPECT_EQ(added.nExp, 0);
  // The weapon table's durability and the item table's level of 1951 come from the tables.
  Account b;
  b.m_InventoryWeapons[1] = InventoryWeapons{};
  ASSERT_TRUE(AddWeapon(b, 1951));
  EXPECT_EQ(b.m_InventoryWeapons[99], (InventoryWeapons{1951, 2, false, true, 0, 40, 0, 0}));
  EXPECT_EQ(b.m_InventoryWeapons[98].nID, 1901);
}

TEST_F(InventoryTest, WeaponsAreOwnedOnceAndAFullInventoryIsNeverOverwritten) {
  Account a;
  const auto before = a.m_InventoryWeapons;
  EXPECT_FALSE(AddWeapon(a, 1901));
  EXPECT_FALSE(AddWeapon(a, 0));
  EXPECT_FALSE(AddWeapon(a, -5));
  EXPECT_EQ(a.m_InventoryWeapons, before);

  for (int i = 0; i < 98; ++i) ASSERT_TRUE(AddWeapon(a, 3000 + i)) << i;
  const auto full = a.m_InventoryWeapons;
  EXPECT_FALSE(AddWeapon(a, 9999));
  EXPECT_EQ(a.m_InventoryWeapons, full);
  ExpectSortedAtTheEnd(a.m_InventoryWeapons);
}

TEST_F(InventoryTest, ItemsStackAndRemovalLeavesTheGapUntilTheNextAddition) {
  Account a;
  ASSERT_TRUE(a.AddInvenItem(3001));
  ASSERT_TRUE(a.AddInvenItem(3001));
  ASSERT_TRUE(a.AddInvenItem(2001));
  ASSERT_TRUE(a.AddInvenItem(5001));
  EXPECT_FALSE(a.AddInvenItem(0));
  ExpectSortedAtTheEnd(a.m_InventoryItems);
  EXPECT_EQ(a.m_InventoryItems[98], (InventoryItems{3001, 2, 0, true, 0}));

  a.m_InventoryItems[97].nChar = 1002;
  a.m_InventoryItems[97].nEquipedSlot = 2;
  ASSERT_TRUE(a.RemoveInvenItem(2001));  // stack 1: emptied where it stands
  EXPECT_EQ(a.m_InventoryItems[97], (InventoryItems{0, 0, 0, false, 1002}));
  EXPECT_EQ(a.m_InventoryItems[98].nID, 3001);
  ASSERT_TRUE(a.RemoveInvenItem(3001));
  EXPECT_EQ(a.m_InventoryItems[98].nStack, 1);
  EXPECT_FALSE(a.RemoveInvenItem(7777));
  EXPECT_FALSE(a.RemoveInvenItem(-1));

  ASSERT_TRUE(a.AddInvenItem(4001));  // the next addition sorts the gap away
  ExpectSortedAtTheEnd(a.m_InventoryItems);
  EXPECT_EQ(a.m_InventoryItems[97].nID, 3001);
  EXPECT_EQ(a.m_InventoryItems[98].nID, 4001);
  EXPECT_EQ(a.m_InventoryItems[96].nChar, 1002);  // the emptied entry keeps its nChar
}

TEST_F(InventoryTest, AFullItemInventoryRefusesNewIdsButStillStacks) {
  Account a;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(a.AddInvenItem(100 + i));
  const auto full = a.m_InventoryItems;
  EXPECT_FALSE(a.AddInvenItem(9999));
  EXPECT_EQ(a.m_InventoryItems, full);
  EXPECT_TRUE(a.AddInvenItem(150));
  EXPECT_EQ(a.m_InventoryItems[50].nStack, 2);
}

TEST_F(InventoryTest, ExchangeSortIsStableForEqualIds) {
  Account a;
  // Two entries of the same id (only a hand-edited save has them): their order is kept.
  a.m_InventoryItems[10] = InventoryItems{500, 1, 0, false, 1001};
  a.m_InventoryItems[20] = InventoryItems{500, 7, 0, false, 1002};
  a.m_InventoryItems[5].nChar = 42;  // empty entries keep their relative order too
  ASSERT_TRUE(a.AddInvenItem(600));
  EXPECT_EQ(a.m_InventoryItems[97], (InventoryItems{500, 1, 0, false, 1001}));
  EXPECT_EQ(a.m_InventoryItems[98], (InventoryItems{500, 7, 0, false, 1002}));
  EXPECT_EQ(a.m_InventoryItems[99].nID, 600);
  // 600 filled entry 0; the empty entry 5 is the fifth of the remaining empties.
  EXPECT_EQ(a.m_InventoryItems[4].nChar, 42);
}

}  // namespace
}  // namespace gw
