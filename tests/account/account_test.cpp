/*
 * Pins what a default-constructed Account reads as, so a changed starting value shows up here.
 */
#include <gtest/gtest.h>

#include "account/account.h"

namespace gw {
namespace {

TEST(NewAccount, HasTheStartingDefaults) {
  const Account a;
  EXPECT_EQ(a.GetGold(), 0);
  EXPECT_EQ(a.GetCash(), 0);
  EXPECT_EQ(a.GetFreeCash(), 0);
  // Unset gold is stored as empty text, yet GetGold reads it as 0.
  EXPECT_EQ(a.m_strGold, "");
  EXPECT_EQ(a.GetStamina(), 5);
  EXPECT_EQ(a.GetMaxStamina(), 5);
  EXPECT_EQ(a.GetMaxExp(1), 500);
  EXPECT_EQ(a.GetMaxExp(30), 5493463);
  EXPECT_TRUE(a.m_bOpenCharacter[0]);
  EXPECT_FALSE(a.m_bOpenCharacter[1]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetPlayer(i).GetID(), 1001 + i);
  EXPECT_EQ(a.m_InventoryWeapons[0], (InventoryWeapons{1901, 1, true, false, 0, 30, 0, 1001}));
  EXPECT_EQ(a.m_InventoryWeapons[1], (InventoryWeapons{1951, 1, true, false, 1, 40, 0, 1001}));
  // Weapon 1951 stands both in inventory entry 1 and in the first player's equipped entry 1, and
  // the two must agree.
  EXPECT_EQ(a.GetPlayer(0).GetEquipWeapon(1), (EquipedWeapons{1951, 1, 40}));
  EXPECT_FALSE(a.m_strdeviceUniqueIdentifier.has_value());
  EXPECT_EQ(a.GetLocation(), "0");
}

}  // namespace
}  // namespace gw
