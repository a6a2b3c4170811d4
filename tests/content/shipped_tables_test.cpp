// The shipped data tables, read through the game's own loader, and the cross-table rules
// that play depends on: a weapon the game hands out must have an item row, a text the game
// shows must exist in both languages, a starter weapon must start full and at the level
// the character is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "account/account.h"
#include "data/data_manager.h"
#include "data/item_data.h"
#include "data/player_data.h"
#include "data/table_loader.h"
#include "data/text_data.h"
#include "data/weapon_data.h"

namespace gw {
namespace {

std::string ShippedDataFolder() {
  if (const char* assets = std::getenv("GW_ASSETS"); assets && *assets) return std::string(assets) + "/data";
  return std::string(GW_ASSETS_DIR) + "/data";
}

// True when the text holds at least one Hangul syllable (U+AC00..U+D7A3, UTF-8 EA B0 80 ..
// ED 9E A3): a Korean column that is really a copy of the English one has none.
bool HasHangul(const std::string& s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if ((b0 >= 0xEA && b0 <= 0xEC && b1 >= 0x80) || (b0 == 0xED && b1 >= 0x80 && b1 <= 0x9E)) return true;
  }
  return false;
}

class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string folder = ShippedDataFolder();
    try {
      s_text.Load(folder);
      s_players.Load(folder);
      s_weapons.Load(folder);
      s_items.Load(folder);
    } catch (const DataLoadError& e) {
      s_error = e.what();
    }
  }
  void SetUp() override { ASSERT_EQ(s_error, "") << "the shipped tables do not load"; }

  static TextData s_text;
  static PlayerData s_players;
  static WeaponData s_weapons;
  static ItemData s_items;
  static std::string s_error;
};

TextData ShippedTables::s_text;
PlayerData ShippedTables::s_players;
WeaponData ShippedTables::s_weapons;
ItemData ShippedTables::s_items;
std::string ShippedTables::s_error;

TEST(ShippedTablesLoad, TheDataManagerLoadsThemAll) {
  const DataManager dm(ShippedDataFolder());
  EXPECT_EQ(dm.GetLoadError(), "");
  EXPECT_GT(dm.m_WeaponData.GetItemCount(), 0);
}

TEST_F(ShippedTables, NoIdIsUsedTwice) {
  // A second row of an id is never found: whatever it says is silently lost.
  auto check = [](const char* table, const auto& rows) {
    std::set<int> seen;
    for (const auto& r : rows) EXPECT_TRUE(seen.insert(r.nID).second) << table << " id " << r.nID << " appears twice";
  };
  check("weapon", s_weapons.Rows());
  check("item", s_items.Rows());
  check("player", s_players.Rows());
  check("text", s_text.Rows());
}

TEST_F(ShippedTables, EveryWeaponIsUsableAndHasItsItemRow) {
  for (const Weapons& w : s_weapons.Rows()) {
    SCOPED_TRACE("weapon " + std::to_string(w.nID) + " " + w.strName);
    EXPECT_NE(w.eType, WEAPON_TYPE::e_NONE);
    EXPECT_GT(w.nBullet, 0);
    EXPECT_GT(w.nMagazine, 0);
    EXPECT_GT(w.fRefire, 0.0f);
    EXPECT_GT(w.fReload, 0.0f);
    EXPECT_GT(w.nDamage, 0);
    // A game costs 2 durability; a new weapon must be able to start one.
    EXPECT_GE(w.nDurability, 2);
    // The cash enchant costs price / 10: a price below 10 would make it free.
    EXPECT_GE(w.nPrice, 10);
    // The level-10 damage roll runs from accuracy + 9 to 100.
    EXPECT_LE(w.nAccurate + 9, 100);
    // The inventory and the store catalogue find a weapon by its name.
    EXPECT_EQ(s_weapons.GetID(w.strName), w.nID) << "the name is not unique";
    if (w.eType == WEAPON_TYPE::e_PISTOL) {
      EXPECT_GT(w.nMagazine, 1000) << "pistols must never run dry";
    }

    // Drops, boxes and the reveal panel describe a weapon through its item row.
    const Items* item = s_items.Find(w.nID);
    if (item == nullptr) {
      ADD_FAILURE() << "no item row";
      continue;
    }
    EXPECT_EQ(item->eType, ITEM_TYPE::e_WEAPON) << "a pickup of another type is not added as a weapon";
    EXPECT_EQ(item->strName, w.strName);
    EXPECT_EQ(item->strPicture, "Gun_" + w.strPicture);
    // New weapons start at the item row's level; duplicates give twice it in materials.
    EXPECT_GE(item->nLevel, 1);
    EXPECT_LE(item->nLevel, 10);
    EXPECT_GT(item->nWidth, 0);
    EXPECT_GT(item->nHeight, 0);
  }
}

TEST_F(ShippedTables, IdsTheGameHandsOutHaveTheRightKind) {
  // Drops, random boxes, attendance and the equipment rules name these ids; the dropped
  // model is chosen from the id, so a weapon's id range fixes its type.
  struct ItemRange {
    int first, last;
    ITEM_TYPE type;
    bool needsGauge;
  };
  const std::vector<ItemRange> items = {
      {1001, 1005, ITEM_TYPE::e_AMMO, true},     {1101, 1107, ITEM_TYPE::e_ENCHANT, false},
      {1201, 1203, ITEM_TYPE::e_MAGAZINE, true}, {1204, 1204, ITEM_TYPE::e_MAGAZINE, false},
      {1301, 1304, ITEM_TYPE::e_CONSUME, true},  {1401, 1401, ITEM_TYPE::e_STAMINA, false},
      {1501, 1501, ITEM_TYPE::e_GRENADE, false},
  };
  for (const ItemRange& r : items) {
    for (int id = r.first; id <= r.last; ++id) {
      SCOPED_TRACE("item " + std::to_string(id));
      const Items* item = s_items.Find(id);
      if (item == nullptr) {
        ADD_FAILURE() << "missing";
        continue;
      }
      EXPECT_EQ(item->eType, r.type);
      if (r.needsGauge) {
        EXPECT_GT(item->nGauge, 0);
      }
    }
  }
  for (int id = 1301; id <= 1304; ++id) EXPECT_LE(s_items.GetGauge(id), 100) << id << " heals more than full health";

  struct WeaponRange {
    int first, last;
    WEAPON_TYPE type;
  };
  const std::vector<WeaponRange> weapons = {
      {2001, 2005, WEAPON_TYPE::e_PISTOL}, {2101, 2103, WEAPON_TYPE::e_SHOTGUN}, {2201, 2203, WEAPON_TYPE::e_AK47},
      {2301, 2303, WEAPON_TYPE::e_M4},     {2401, 2403, WEAPON_TYPE::e_UZI},     {2501, 2502, WEAPON_TYPE::e_RIPLE},
      {2503, 2504, WEAPON_TYPE::e_SNIPER},
  };
  for (const WeaponRange& r : weapons) {
    for (int id = r.first; id <= r.last; ++id) {
      EXPECT_NE(s_weapons.Find(id), nullptr) << "weapon " << id;
      EXPECT_EQ(s_weapons.GetType(id), r.type) << "weapon " << id;
    }
  }
}

TEST_F(ShippedTables, ItemNamesFindTheirOwnRowInBothLanguages) {
  // The inventory lists find an entry's item by the name on its button, English or Korean.
  for (const Items& item : s_items.Rows()) {
    SCOPED_TRACE("item " + std::to_string(item.nID));
    EXPECT_FALSE(item.strName.empty());
    EXPECT_FALSE(item.strPicture.empty());
    EXPECT_FALSE(item.strComment.empty());
    EXPECT_TRUE(HasHangul(item.strNamekr)) << item.strNamekr;
    EXPECT_TRUE(HasHangul(item.strComment_kr)) << item.strComment_kr;
    EXPECT_EQ(s_items.GetID(item.strName), item.nID) << item.strName;
    EXPECT_EQ(s_items.GetID(item.strNamekr), item.nID) << item.strNamekr;
  }
}

TEST_F(ShippedTables, StarterWeaponsStartFullAndAtTheLevelTheCharacterIsGiven) {
  // Character 1001 owns its pair from the start; the others get theirs when unlocked, at
  // these levels. The primary is of the type the character favours.
  struct Starter {
    int character, pistol, primary, level;
    WEAPON_TYPE primaryType;
  };
  const std::vector<Starter> starters = {
      {1001, 1901, 1951, 1, WEAPON_TYPE::e_AK47},
      {1002, 1902, 1952, 2, WEAPON_TYPE::e_UZI},
      {1003, 1903, 1953, 3, WEAPON_TYPE::e_RIPLE},
      {1004, 1904, 1954, 3, WEAPON_TYPE::e_SHOTGUN},
  };
  for (const Starter& s : starters) {
    SCOPED_TRACE("character " + std::to_string(s.character));
    // The pistol slot lists only pistols, the primary slot every other type.
    EXPECT_EQ(s_weapons.GetType(s.pistol), WEAPON_TYPE::e_PISTOL);
    EXPECT_EQ(s_weapons.GetType(s.primary), s.primaryType);

    Account account;
    if (s.character != 1001) {
      ASSERT_TRUE(account.AddInvenWeapon(s.pistol, s.character, s_weapons, s_items));
      ASSERT_TRUE(account.AddInvenWeapon(s.primary, s.character, s_weapons, s_items));
    }
    for (const auto& [id, durability] : {std::pair{s.pistol, 30}, std::pair{s.primary, 40}}) {
      const auto& inv = account.m_InventoryWeapons;
      const auto entry = std::find_if(inv.begin(), inv.end(), [id = id](const InventoryWeapons& w) { return w.nID == id; });
      ASSERT_NE(entry, inv.end()) << id;
      // Equal to the table's durability: a new weapon needs no repair.
      EXPECT_EQ(entry->nDurability, durability) << id;
      EXPECT_EQ(s_weapons.GetDurability(id), durability) << id;
      // The inventory entry and the character's slot copy agree on the level.
      EXPECT_EQ(entry->nLevel, s.level) << id;
    }
  }
}

TEST_F(ShippedTables, EveryCharacterIsPlayable) {
  const std::vector<std::pair<int, std::string>> faces = {
      {1001, "ui_face_02"}, {1002, "ui_face_03"}, {1003, "ui_face_01"}, {1004, "ui_face_00"}};
  for (const auto& [id, face] : faces) {
    SCOPED_TRACE("character " + std::to_string(id));
    const PlayerStats* p = s_players.Find(id);
    if (p == nullptr) {
      ADD_FAILURE() << "missing";
      continue;
    }
    EXPECT_FALSE(p->strName.empty());
    EXPECT_GT(p->nHP, 0);
    EXPECT_GT(p->fEndurance, 0.0f);
    EXPECT_GT(p->fSpeed, 0.0f);
    EXPECT_FALSE(p->strComment.empty());
    EXPECT_TRUE(HasHangul(p->strComment_kr));
    // The same face as the portrait and the ranking rows of that character.
    EXPECT_EQ(p->strPicture, face);
  }
}

// Every text id a screen shows.
std::vector<int> TextIdsTheGameShows() {
  std::vector<int> ids;
  auto range = [&ids](int first, int last) {
    for (int id = first; id <= last; ++id) ids.push_back(id);
  };
  range(1001, 1042);  // lobby and game messages, gold packs, unlock questions, damaged and failed saves
  range(1100, 1105);  // world map and stage names
  range(1191, 1198);  // stage preview and mode captions
  range(1201, 1206);  // loading tips
  range(1301, 1316);  // inventory, overview, enchant, repair, attendance
  range(1401, 1403);  // pickup messages
  range(1501, 1507);  // pause menu and control captions
  range(2001, 2003);  // leaderboard and server
  return ids;
}

TEST_F(ShippedTables, EveryTextTheGameShowsExistsInBothLanguages) {
  for (const int id : TextIdsTheGameShows()) {
    SCOPED_TRACE("text " + std::to_string(id));
    if (s_text.Find(id) == nullptr) {
      ADD_FAILURE() << "missing";
      continue;
    }
    EXPECT_NE(s_text.GetComment(id).find_first_not_of(' '), std::string::npos) << "no English text";
    EXPECT_TRUE(HasHangul(s_text.GetComment_kr(id))) << "no Korean text: " << s_text.GetComment_kr(id);
    EXPECT_EQ(s_text.GetText(id, SystemLanguage::Korean), s_text.GetComment_kr(id));
    EXPECT_EQ(s_text.GetText(id, SystemLanguage::Unknown), s_text.GetComment(id));
  }
}

TEST_F(ShippedTables, PickupMessagesKeepTheirSpaces) {
  // The pickup line joins texts, amounts and names with no separator of its own.
  EXPECT_EQ(s_text.GetComment(1401) + "15" + s_text.GetComment(1402), "Acquire 15 Gold");
  EXPECT_EQ(s_text.GetComment(1401) + "3" + s_text.GetComment(1403), "Acquire 3 Cash");
  EXPECT_EQ("15" + s_text.GetComment_kr(1402) + s_text.GetComment_kr(1401), "15 골드 획득");
  EXPECT_EQ("3" + s_text.GetComment_kr(1403) + s_text.GetComment_kr(1401), "3 캐시 획득");
  EXPECT_EQ(s_items.GetNameKr(1204) + s_text.GetComment_kr(1401), "탄약 상자 획득");
}

}  // namespace
}  // namespace gw
