/*
 * Loads the XML tables from a small fixture folder or from text written in the test, then reads
 * values back through the getters. Loading either fills a table or throws DataLoadError, while
 * looking up an unknown id or name quietly yields 0, an empty string or e_NONE. Each test builds
 * its own tables, so none depends on another. Monster strength needs no document and is computed
 * from the day number.
 */
#include <gtest/gtest.h>

#include "data/item_data.h"
#include "data/monster_data.h"
#include "data/player_data.h"
#include "data/table_loader.h"
#include "data/text_data.h"
#include "data/weapon_data.h"

namespace gw {
namespace {

// Load takes a folder, not a file; each table adds its own document name, such as text_data.xml.
const std::string kMinimal = std::string(GW_TEST_FIXTURES) + "/data/minimal";

TEST(WeaponTable, LoadsAttributesChildrenAndDefaults) {
  WeaponData w;
  w.Load(kMinimal);
  ASSERT_EQ(w.GetItemCount(), 4);
  EXPECT_EQ(w.GetID(0), 1901);
  EXPECT_EQ(w.GetID(4), 0);  // past the end: 0, not a crash
  EXPECT_EQ(w.GetID(-1), 0);
  // GetID has two forms: a number is a row index, a string is a name to look up.
  EXPECT_EQ(w.GetID("Shotgun"), 1951);
  EXPECT_EQ(w.GetID("shotgun"), 0);  // names match exactly
  EXPECT_EQ(w.GetName(1901), "Pistol");  // the first row of a duplicated id wins
  EXPECT_EQ(w.GetType(1901), WEAPON_TYPE::e_PISTOL);
  EXPECT_FLOAT_EQ(w.GetReload(1901), 1.5f);
  EXPECT_FLOAT_EQ(w.GetCritical(1901), 5.5f);
  EXPECT_EQ(w.GetAccurate(1901), 80);
  EXPECT_EQ(w.GetDurability(1951), 40);
  EXPECT_EQ(w.GetPrice(1951), 1500);
  // Children left out take their defaults.
  EXPECT_FLOAT_EQ(w.GetReload(1951), 1.0f);
  EXPECT_FLOAT_EQ(w.GetRefire(1951), 1.0f);
  EXPECT_EQ(w.GetDamage(1951), 30);
  EXPECT_EQ(w.GetDamageRange(1951), 10);
  EXPECT_FLOAT_EQ(w.GetCritical(1951), 5.0f);
  EXPECT_EQ(w.GetAccurate(1951), 70);
  EXPECT_TRUE(w.Find(1951)->bLimit);
  EXPECT_FALSE(w.Find(2001)->bLimit);  // limit="2" is not 1
  EXPECT_EQ(w.GetMagazine(2001), 0);   // missing attribute reads 0
  // No row has id 9999, so the getters answer with empty values and callers need no check first.
  EXPECT_EQ(w.GetPicture(9999), "");
  EXPECT_EQ(w.GetReload(9999), 0.0f);
}

TEST(WeaponTable, TypeRuleKeepsOnlyTheSevenFirearms) {
  // Types 1 to 7 are kept and anything else becomes e_NONE, unlike the item table, which keeps an
  // unlisted 8 as read.
  const struct {
    const char* attr;
    WEAPON_TYPE expected;
  } cases[] = {{"", WEAPON_TYPE::e_NONE},     {"type=\"0\"", WEAPON_TYPE::e_NONE},  {"type=\"1\"", WEAPON_TYPE::e_PISTOL},
               {"type=\"7\"", WEAPON_TYPE::e_SNIPER}, {"type=\"8\"", WEAPON_TYPE::e_NONE}, {"type=\"9\"", WEAPON_TYPE::e_NONE},
               {"type=\"-3\"", WEAPON_TYPE::e_NONE}};
  for (const auto& c : cases) {
    WeaponData w;
    // The empty case leaves the attribute out altogether, so a missing type and type 0 must end up
    // alike.
    w.LoadFromText(std::string("<weapons><weapon id=\"5\" ") + c.attr + "/></weapons>");
    EXPECT_EQ(w.GetType(5), c.expected) << c.attr;
  }
}

TEST(ItemTable, DefaultsAndTheNameLookupInBothLanguages) {
  ItemData items;
  items.Load(kMinimal);
  EXPECT_EQ(items.GetID("Bandage"), 3001);
  EXPECT_EQ(items.GetID("붕대"), 3001);
  EXPECT_EQ(items.GetID("Nothing"), 0);
  // A missing stack means 99, not 0 or 1, so leaving it out of a document makes an item stackable.
  EXPECT_EQ(items.GetStack(1901), 99);  // no stack child
  EXPECT_EQ(items.GetStack(1951), 1);
  EXPECT_EQ(items.GetComment(1951), "");
  EXPECT_EQ(items.GetComment_kr(1951), "");
  EXPECT_EQ(items.GetComment_kr(3001), "조금 회복합니다.");
  EXPECT_EQ(items.GetGauge(3001), 30);
  EXPECT_EQ(items.Find(3001)->nGold, 100);
  EXPECT_EQ(items.GetLevel(1951), 2);
  EXPECT_EQ(items.GetType(3801), static_cast<ITEM_TYPE>(8));  // kept as read, matches no kind
  EXPECT_EQ(items.GetType(4242), ITEM_TYPE::e_NONE);
}

TEST(ItemTable, EnglishNameOfAnEarlierRowWinsOverAKoreanNameLater) {
  ItemData items;
  // "B" is the Korean name of row 1 and the English name of row 2. Expecting 1 rules out a search
  // that tries all English names before any Korean one.
  items.LoadFromText(R"(<items><item id="1" name="A" name_kr="B"/><item id="2" name="B" name_kr="C"/></items>)");
  EXPECT_EQ(items.GetID("B"), 1);  // row order first, then English before Korean
  EXPECT_EQ(items.GetID("C"), 2);
}

TEST(PlayerAndTextTables, LoadAndLookUp) {
  PlayerData players;
  players.Load(kMinimal);
  EXPECT_EQ(players.GetName(1004), "Bram");
  EXPECT_EQ(players.GetHP(1001), 100);
  EXPECT_FLOAT_EQ(players.GetEndurance(1002), 6.0f);
  EXPECT_FLOAT_EQ(players.GetSpeed(1003), 7.0f);
  EXPECT_EQ(players.GetComment_kr(1001), "생존자.");
  EXPECT_EQ(players.Find(1001)->eType, PRIVATE_WEAPON::e_SHOTGUN);

  TextData text;
  text.Load(kMinimal);
  EXPECT_EQ(text.GetComment(1000), "Not enough gold.");  // first of two rows with id 1000
  EXPECT_EQ(text.GetComment(1100), "Town");              // rows nested anywhere are found
  EXPECT_EQ(text.GetComment_kr(1200), "");
  EXPECT_EQ(text.GetComment(4040), "");
}

TEST(TextTable, LanguageRuleUsesKoreanOnlyForKorean) {
  TextData text;
  text.Load(kMinimal);
  // Each case asks for the same row, 1000, so only the language can change the answer; even the
  // bare number 99 gets English.
  const struct {
    SystemLanguage language;
    const char* expected;
  } cases[] = {{SystemLanguage::Korean, "골드가 부족합니다."},
               {SystemLanguage::Unknown, "Not enough gold."},  // shown as "English"
               {SystemLanguage::English, "Not enough gold."},
               {SystemLanguage::Japanese, "Not enough gold."},
               {static_cast<SystemLanguage>(99), "Not enough gold."}};
  for (const auto& c : cases) EXPECT_EQ(text.GetText(1000, c.language), c.expected) << static_cast<int>(c.language);
  // Both spellings must stay the same value, so code using either one agrees.
  EXPECT_EQ(SystemLanguage::Hungarian, SystemLanguage::Hugarian);
}

// Every failure names the document and where in it.
TEST(TableLoading, BadDocumentsStopWithTheDocumentAndElement) {
  const struct {
    const char* xml;
    const char* errorPart;
  } cases[] = {
      {"<weapons><weapon id=\"1\"></weapons>", "weapon_data.xml: line 1: not well-formed XML"},
      {"", "weapon_data.xml: line 1: not well-formed XML: No document element found"},
      {"<weapons>\n<weapon id=\"x1\"/></weapons>", "weapon_data.xml: line 2: <weapon>: attribute 'id' is not a whole number: \"x1\""},
      {"<weapons><weapon id=\"1\">\n\n<reload>fast</reload></weapon></weapons>", "line 3: <reload>: not a number: \"fast\""},
      {"<weapons><weapon id=\"1\"><damage>12.5</damage></weapon></weapons>", "<damage>: not a whole number"},
      {"<weapons><weapon id=\"1\"><reload>nan</reload></weapon></weapons>", "<reload>: not a number"},
      {"<weapons><weapon id=\"1\"><reload></reload></weapon></weapons>", "<reload>: not a number: \"\""},
      {"<weapons><weapon id=\"99999999999\"/></weapons>", "attribute 'id' is not a whole number"},
  };
  for (const auto& c : cases) {
    WeaponData w;
    // One good row goes in first, so the count after the failed load can show that it was neither
    // cleared nor added to.
    w.LoadFromText("<weapons><weapon id=\"7\"/></weapons>");
    try {
      w.LoadFromText(c.xml);
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const DataLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << c.xml << "\n gave: " << e.what();
    }
    EXPECT_EQ(w.GetItemCount(), 1);  // a failed load leaves the table as it was
  }
}

TEST(TableLoading, NumbersAcceptSpacesSignsAndFractions) {
  WeaponData w;
  // The root here is <w>, not <weapons>, so the load does not depend on the root's name.
  w.LoadFromText("<w><weapon id=\" 12 \" price=\"+5\" exp=\"-3\"><reload> 0.25 </reload><refire>2</refire></weapon></w>");
  EXPECT_EQ(w.GetID(0), 12);
  EXPECT_EQ(w.GetPrice(12), 5);
  EXPECT_EQ(w.Find(12)->nExp, -3);
  EXPECT_FLOAT_EQ(w.GetReload(12), 0.25f);
  EXPECT_FLOAT_EQ(w.GetRefire(12), 2.0f);
}

TEST(TableLoading, MissingDocumentNamesTheFile) {
  TextData t;
  try {
    // Load throws for a missing document; DataManager turns the same failure into its load error
    // text instead.
    t.Load(kMinimal + "/nowhere");
    ADD_FAILURE();
  } catch (const DataLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("text_data.xml: cannot open"), std::string::npos) << e.what();
  }
}

TEST(MonsterStrength, FollowsTheSinglePrecisionRule) {
  const MonsterData m;
  // Day 1 health is (4 * 0.22 + 1) * 24 = 45.12, and day 25 is (100 * 0.22 + 1) * 24 = 552. Attack
  // starts at 1.4 and gains 0.672 a day, so day 25 gives 1.4 + 16.8 = 18.2.
  const struct {
    int day;
    float hp;
    float attack;
  } cases[] = {{1, 45.12f, 2.072f}, {25, 552.0f, 18.2f}, {0, 24.0f, 1.4f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(m.GetHP(c.day), c.hp) << c.day;
    EXPECT_FLOAT_EQ(m.GetAttack(c.day), c.attack) << c.day;
  }
  // Bit-exact with the float steps: ((d*4)*0.22f + 1) * 24.
  const float scale = 4.0f * 0.22f + 1.0f;
  // EXPECT_FLOAT_EQ lets the last few bits differ; EXPECT_EQ does not, so regrouping the steps or
  // computing them in double could fail here.
  EXPECT_EQ(m.GetHP(1), scale * 24.0f);
}

}  // namespace
}  // namespace gw
