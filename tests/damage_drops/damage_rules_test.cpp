// The damage, kill credit and drop-roll formulas as tables.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "actors/drop_item_manager.h"
#include "actors/zombie_manager.h"
#include "game/game_results.h"
#include "platform/random/random.h"

namespace gw {
namespace {

// Checks the bullet damage, kill credit, drop roll and pickup name functions against tables, with
// no world or spawned zombie. The drop roll can take its random source as an argument: scripted
// draws pin down single branches, while a long seeded run uses the built-in source to check the
// overall shares. Both runs work on the item id the roll returns, where 0 means no drop, and the
// name table then ties ids to pickup resources.
TEST(BulletDamage, AccuracyAttackAndPierceFalloff) {
  struct Case {
    int p, a, pierced, expected;
  };
  // Accuracy works as a percentage with the fraction cut off: 70 % of 10 is 7, while 99 % of 1 is
  // 0.99 and becomes 0. That is why attack 1 does damage only at 100.
  const Case cases[] = {
      {70, 10, 1, 7},    {100, 10, 1, 10},  // accuracy 70 with attack 10: 7 to 10
      {100, 0, 1, 0},    {99, 1, 1, 0},     // below 100 the bullet grazes
      {100, 1, 1, 1},
      {100, 50, 1, 50},  {100, 50, 2, 45},  {100, 50, 3, 28},  // sniper: 50, 45, 28
      {100, 50, 0, 50},  // a count of 0 is treated like the first zombie
      {100, 3, 4, 0},    // 3 / 4 shares out to nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZombieManager::BulletDamage(c.p, c.a, c.pierced), c.expected)
        << "p " << c.p << " a " << c.a << " pierced " << c.pierced;
  }
}

TEST(KillCredit, ByDayAndNight) {
  struct Case {
    int day;
    MONSTER_CLASS cls;
    int level;
    bool night;
    int score, exp, goldMin, goldMax;
  };
  // Night doubles score, experience and both gold limits. The level reduction comes before the
  // doubling: at level 7 the experience is 20 - 2 = 18 by day and 36 at night, not 40 - 2 = 38.
  const Case cases[] = {
      {3, MONSTER_CLASS::e_NORMAL, 0, false, 63, 20, 5, 20},
      {3, MONSTER_CLASS::e_NORMAL, 7, false, 63, 18, 5, 20},   // level 7 / 3 = 2 off
      {3, MONSTER_CLASS::e_NORMAL, 7, true, 126, 36, 10, 40},
      {25, MONSTER_CLASS::e_TANK, 0, false, 2950, 2 * 27 * 11, 5, 31},
      {1, MONSTER_CLASS::e_BOOMER, 0, false, 2 * (1 + 30), 2 * 3 * 3, 5, 19},
  };
  for (const Case& c : cases) {
    const GameResults::KillCredit k = GameResults::KillCreditFor(c.day, c.cls, c.level, c.night);
    EXPECT_EQ(k.nScore, c.score) << "day " << c.day << " class " << ToInt(c.cls);
    EXPECT_EQ(k.nExp, c.exp) << "day " << c.day << " class " << ToInt(c.cls);
    EXPECT_EQ(k.nGoldMin, c.goldMin);
    EXPECT_EQ(k.nGoldMax, c.goldMax);
  }
}

// Hands out scripted draws and checks each one lies in the range the roll asked for.
struct ScriptedDraws {
  std::deque<int> values;
  int operator()(int a, int b) {
    EXPECT_FALSE(values.empty()) << "roll drew more than scripted";
    // Returning the lower limit lets the roll run to its end after the failure is recorded.
    // Calling front on an empty deque would be undefined.
    if (values.empty()) return a;
    const int v = values.front();
    values.pop_front();
    // Both limits are inclusive. A scripted value outside them fails, so the table also guards the
    // ranges the roll asks for.
    EXPECT_GE(v, a);
    EXPECT_LE(v, b);
    return v;
  }
};

TEST(DropRoll, EveryBranch) {
  struct Case {
    const char* name;
    int rate;
    std::deque<int> draws;
    int expected;
  };
  // The first draw is the chance: at rate 1, 19 passes and 20 fails; at rate 2 the edge is 29 to
  // 30. The second picks the kind: 39 is still gold, 40 to 59 cash, 60 to 79 an item, 80 a part.
  // For items the third picks the group. In "pistol 2002", 0 passes, 60 is an item, 85 a weapon, 9
  // still a pistol, and 35 is just past the last value for 2001.
  const Case cases[] = {
      {"chance fails", 1, {20}, 0},
      {"chance fails at 30 with the advert", 2, {30}, 0},
      {"advert widens the chance", 2, {29, 0}, 9998},
      {"gold", 1, {19, 39}, 9998},
      {"cash", 1, {0, 40}, 9999},
      {"cash top", 1, {0, 59}, 9999},
      {"part from kind", 1, {0, 80, 6}, 1107},
      {"part from item", 1, {0, 60, 19, 0}, 1101},
      {"magazine empty", 1, {0, 60, 20, 1}, 0},
      {"magazine 1201", 1, {0, 60, 49, 2}, 1201},
      {"magazine 1202", 1, {0, 60, 30, 8}, 1202},
      {"magazine 1203", 1, {0, 60, 30, 9}, 1203},
      {"pills", 1, {0, 79, 50, 4}, 1302},
      {"health pack", 1, {0, 60, 69, 7}, 1303},
      {"medic box", 1, {0, 60, 60, 8}, 1304},
      {"grenade", 1, {0, 60, 70}, 1501},  // no further draw for a grenade
      {"grenade top", 1, {0, 60, 84}, 1501},
      {"item nothing", 1, {0, 60, 95}, 0},
      {"pistol 2001", 1, {0, 60, 85, 0, 34}, 2001},
      {"pistol 2002", 1, {0, 60, 85, 9, 35}, 2002},
      {"pistol 2003", 1, {0, 60, 85, 9, 79}, 2003},
      {"pistol 2004", 1, {0, 60, 85, 9, 89}, 2004},
      {"pistol 2005", 1, {0, 60, 85, 9, 90}, 2005},
      {"shotgun", 1, {0, 60, 90, 10, 49}, 2101},
      {"rifle from the shotgun branch", 1, {0, 60, 90, 14, 50}, 2203},
      {"AK low", 1, {0, 60, 94, 15, 39}, 2201},
      {"AK mid", 1, {0, 60, 94, 16, 74}, 2202},
      {"AK high", 1, {0, 60, 94, 16, 75}, 2203},
      {"M4", 1, {0, 60, 94, 17, 40}, 2302},
      {"UZI", 1, {0, 60, 94, 21, 99}, 2403},
      {"rifle", 1, {0, 60, 94, 22, 69}, 2501},
      {"rifle high", 1, {0, 60, 94, 23, 70}, 2502},
      {"sniper", 1, {0, 60, 94, 24, 0}, 2503},
      {"sniper high", 1, {0, 60, 94, 24, 70}, 2504},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDraws s{c.draws};
    // std::ref makes the roll draw from s itself. Draws taken from a copy would leave s.values
    // full and the check for leftovers would fail.
    EXPECT_EQ(ZombieManager::RollDropItem(c.rate, std::ref(s)), c.expected);
    // Values left over mean the roll ended early, even if it happened to return the right id.
    EXPECT_TRUE(s.values.empty()) << "draws left over";
  }
}

TEST(DropRoll, SeededShares) {
  // The fixed seed gives the same 20000 rolls on every run, so the tolerances can't fail by
  // chance.
  Random::Seed(12345);
  const int kKills = 20000;
  std::map<int, int> counts;
  int drops = 0;
  for (int i = 0; i < kKills; ++i) {
    const int id = ZombieManager::RollDropItem(1);
    if (id == 0) continue;
    // The expected share takes off rolls that pass the chance but give nothing. Items are 0.2 of
    // the kinds, and 0.3 * 0.2 + 0.05 = 0.11 of them are empty, which leaves 0.2 * (1 - 0.022) =
    // 0.1956.
    ++drops;
    ++counts[id];
    // Any id the roll can return needs a resource, or there would be nothing to create for it.
    EXPECT_NE(DropItemManager::ResourceName(id), nullptr) << id;
  }
  // About 20 in 100 kills drop (nothing from the empty magazine and empty item rolls);
  // gold 40 % of rolled kinds, cash 20 %, grenades 3 in 100 drops.
  EXPECT_NEAR(drops / double(kKills), 0.2 * (1 - 0.2 * (0.3 * 0.2 + 0.05)), 0.01);
  // Each share is the 0.2 chance times the branch: gold 0.2 * 0.4 = 0.08, cash 0.2 * 0.2 = 0.04,
  // grenades 0.2 * 0.2 * 0.15 = 0.006.
  EXPECT_NEAR(counts[9998] / double(kKills), 0.08, 0.006);
  EXPECT_NEAR(counts[9999] / double(kKills), 0.04, 0.005);
  EXPECT_NEAR(counts[1501] / double(kKills), 0.006, 0.002);
}

TEST(DropResource, NamesByItemId) {
  struct Case {
    int id;
    const char* name;
  };
  // The null rows sit just past the end of a group: 1006 after 1005, 1204 after 1203, 2006 after
  // 2005, 2505 after the last sniper rifle. Ids in the 2500s do not share one name: 2502 is still
  // the rifle and 2503 already the sniper rifle.
  const Case cases[] = {
      {1001, "Items_Ammo"},          {1005, "Items_Ammo"},       {1101, "Mat_Pistol"},
      {1107, "Mat_SniperRifle"},     {1201, "Items_Magarzine"},  {1203, "Items_Magarzine"},
      {1301, "Items_EneryBar"},      {1304, "Items_MedicBox"},   {1501, "Items_Grenade"},
      {2005, "Weapon_Pistol"},       {2103, "Weapon_Shotgun"},   {2203, "Weapon_AssultRifle01"},
      {2301, "Weapon_AssultRifle02"}, {2403, "Weapon_SubMachineGun"}, {2502, "Weapon_Rifle"},
      {2503, "Weapon_SniperRifle"},  {9998, "Items_Gold"},       {9999, "Items_Cash"},
      {0, nullptr},                  {1006, nullptr},            {1204, nullptr},
      {2006, nullptr},               {2505, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = DropItemManager::ResourceName(c.id);
    if (c.name == nullptr) {
      EXPECT_EQ(got, nullptr) << c.id;
    } else {
      ASSERT_NE(got, nullptr) << c.id;
      EXPECT_STREQ(got, c.name) << c.id;
    }
  }
}

}  // namespace
}  // namespace gw
