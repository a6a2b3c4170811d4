/*
 * Loads the game's real documents through DataManager and checks that ids the rules rely on have
 * usable rows, so a data edit that drops one fails here.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/constants.h"
#include "data/data_manager.h"

namespace gw {
namespace {

// The documents the game ships load cleanly and hold the rows the rules name.
TEST(ShippedData, LoadsAndHoldsTheIdsTheGameNames) {
  // An unset or empty GW_ASSETS falls back to the folder fixed at build time.
  const char* assets = std::getenv("GW_ASSETS");
  const std::string dir = std::string(assets && *assets ? assets : GW_ASSETS_DIR) + "/data";
  const DataManager dm(dir);
  // Stops here on failure, since empty tables would fail every later check.
  ASSERT_EQ(dm.GetLoadError(), "");
  for (int id : {1901, 1951}) {
    EXPECT_NE(dm.GetWeaponData().Find(id), nullptr) << id;
    EXPECT_GT(dm.GetWeaponData().GetDurability(id), 0) << id;
  }
  for (int id = 1001; id <= 1004; ++id) {
    EXPECT_FALSE(dm.GetPlayerData().GetName(id).empty()) << id;
    EXPECT_GT(dm.GetPlayerData().GetHP(id), 0) << id;
  }
  EXPECT_FALSE(dm.GetTextData().GetComment(TextId::SAVE_DAMAGED).empty());
  EXPECT_FALSE(dm.GetTextData().GetComment_kr(TextId::SAVE_DAMAGED).empty());
}

}  // namespace
}  // namespace gw
