// The lobby's number rules: prices, chances, repair, countdowns, header numbers and the
// graphics tables.

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "lobby/lobby_graphics.h"
#include "lobby/lobby_rules.h"
#include "lobby/lobby_scene.h"

namespace gw {
namespace {

// Figures follow price * 1.2 ^ level, cut to a whole number at the end: 1000 at level 5 is
// 2488.32, so 2488. Cutting after each level would give 2487 instead.
TEST(LobbyRules, EnchantPriceGrowsByATwentiethPerLevel) {
  struct Case {
    int nPrice, nLevel, nGold, nCash, nMaterial;
  };
  const Case cases[] = {
      {1000, 1, 1200, 120, 2},
      {1000, 5, 2488, 248, 4},
      {1000, 9, 5159, 515, 10},
      {15, 1, 18, 1, 2},  // the cash price starts from P / 10 in whole numbers
  };
  for (const Case& c : cases) {
    const EnchantPrice p = EnchantPriceAt(c.nPrice, c.nLevel);
    EXPECT_EQ(p.nGold, c.nGold) << c.nPrice << " at level " << c.nLevel;
    EXPECT_EQ(p.nCash, c.nCash) << c.nPrice << " at level " << c.nLevel;
    EXPECT_EQ(p.nMaterial, c.nMaterial) << c.nPrice << " at level " << c.nLevel;
  }
}

// Levels 1 and 2 cannot fail. From level 3 the listed values fit a fall of ten points a level: 90
// at 3, then six levels later 90 - 60 = 30 at 9.
TEST(LobbyRules, GoldEnchantChanceFallsFromLevelThree) {
  const std::pair<int, int> cases[] = {{1, 100}, {2, 100}, {3, 90}, {9, 30}};
  for (auto [level, chance] : cases) EXPECT_EQ(GoldEnchantChance(level), chance) << level;
}

// The cost is the missing share of the price, raised by a fifth at level 2: 60 of 100 points gone
// from a price of 1000 is 600, and 600 * 1.2 is 720.
TEST(LobbyRules, RepairCostFollowsWearPriceAndLevel) {
  struct Case {
    int nPrice, nMax, nCur, nLevel, nCost;
  };
  const Case cases[] = {
      {1000, 100, 40, 1, 600},
      {1000, 100, 40, 2, 720},
      {1000, 100, 100, 3, 0},
      {1000, 100, 120, 1, 0},  // over full never pays the player
      {1000, 0, 0, 1, 0},      // a table row without durability cannot divide by zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RepairCost(c.nPrice, c.nMax, c.nCur, c.nLevel), c.nCost) << c.nCur << "/" << c.nMax << " L" << c.nLevel;
  }
}

// The arguments are the full wait and the seconds already passed. 3600 - 57 leaves 3543 seconds,
// which is 59 minutes and 3 seconds, printed as 59:3 and not 59:03.
TEST(LobbyRules, CountdownTextHasNoLeadingZeros) {
  EXPECT_EQ(LobbyScene::CountdownText("Next Recover ", 3600, 1800), "Next Recover 30:0");
  EXPECT_EQ(LobbyScene::CountdownText("Next Recover ", 3600, 57), "Next Recover 59:3");
  EXPECT_EQ(LobbyScene::CountdownText("Next Watch ", 5, 2), "Next Watch 0:3");
}

TEST(LobbyRules, ThousandCommaText) {
  const std::pair<int, const char*> cases[] = {{0, "0"}, {12, "12"}, {31000, "31,000"}, {1000000, "1,000,000"},
                                               {-4500, "-4,500"}};
  for (auto [n, text] : cases) EXPECT_EQ(LobbyScene::GetThousandCommaText(n), text) << n;
}

// The shortest text is the one that still names the same float: 0.1f widened to a double would
// otherwise show digits past the 0.1. Two decimals are padded with zeros and also get the
// thousands comma.
TEST(LobbyRules, ShortestFloatAndTwoDecimals) {
  EXPECT_EQ(ShortestFloatText(1.5f), "1.5");
  EXPECT_EQ(ShortestFloatText(12.0f), "12");
  EXPECT_EQ(ShortestFloatText(0.1f), "0.1");
  EXPECT_EQ(TwoDecimals(1.5), "1.50");
  EXPECT_EQ(TwoDecimals(1234.0), "1,234.00");
}

TEST(LobbyRules, WeaponFiguresAtALevel) {
  WeaponData weapons;
  // The weapon is written out here so that the expected figures do not move when the shipped table
  // is rebalanced.
  weapons.LoadFromText(R"(<weapon_data>
    <weapon id="1901" name="Test Pistol" pic="P" type="1" magazine="5" bullet="10" durability="100" price="1000">
      <reload>2.0</reload><refire>0.5</refire><damage>100</damage><range>10</range>
      <critical>5</critical><accurate>70</accurate>
    </weapon>
  </weapon_data>)");
  // Level 1 shows the table values as they are, with damage given as a range of a tenth either
  // way: 100 becomes 90 to 110.
  const WeaponFigures l1 = FiguresAtLevel(weapons, 1901, 1);
  EXPECT_EQ(l1.nBullet, 10);
  EXPECT_EQ(l1.nDamageLow, 90);
  EXPECT_EQ(l1.nDamageHigh, 110);
  EXPECT_EQ(l1.nAccurate, 70);
  EXPECT_FLOAT_EQ(l1.fCritical, 5.0f);
  // Two levels up, damage is 110 before the same spread, giving 99 to 121. Reload drops by a tenth
  // from 2.0 to 1.8, while bullets and accuracy gain 2 and critical gains 1.
  const WeaponFigures l3 = FiguresAtLevel(weapons, 1901, 3);
  EXPECT_EQ(l3.nBullet, 12);
  EXPECT_FLOAT_EQ(l3.fReload, 1.8f);
  EXPECT_EQ(l3.nDamageLow, 99);
  EXPECT_EQ(l3.nDamageHigh, 121);
  EXPECT_EQ(l3.nAccurate, 72);
  EXPECT_FLOAT_EQ(l3.fCritical, 6.0f);
}

TEST(LobbyRules, GraphicsTablesDifferByScreen) {
  struct Case {
    GraphicsScreen eScreen;
    int nLevel;
    int nWidth, nHeight;
    // These three are compared with the plan's "Off" fields, so true means the effect is switched
    // off.
    bool bVignette, bBloom, bOcclusion;
  };
  // The same level means different things per screen. At level 1 the lobby and the ending share
  // 800 by 480, yet the lobby turns occlusion off and keeps the vignette, while the ending does
  // the reverse.
  const Case cases[] = {
      {GraphicsScreen::e_Title, 0, 640, 360, true, true, true},
      {GraphicsScreen::e_Game, 3, 1024, 600, false, false, true},
      {GraphicsScreen::e_Lobby, 0, 800, 480, true, true, true},
      {GraphicsScreen::e_Lobby, 1, 800, 480, false, true, true},
      {GraphicsScreen::e_Lobby, 4, 1280, 720, false, false, false},
      {GraphicsScreen::e_Ending, 1, 800, 480, true, true, false},
      {GraphicsScreen::e_Ending, 3, 1280, 720, false, false, true},
      {GraphicsScreen::e_Ending, 4, 0, 0, false, false, false},
      {GraphicsScreen::e_Lobby, 9, 1280, 720, false, false, false},  // out of range reads as the nearest level
  };
  for (const Case& c : cases) {
    const GraphicsPlan p = GraphicsPlanFor(c.eScreen, c.nLevel);
    EXPECT_EQ(p.nWidth, c.nWidth) << static_cast<int>(c.eScreen) << " level " << c.nLevel;
    EXPECT_EQ(p.nHeight, c.nHeight);
    EXPECT_EQ(p.bVignetteOff, c.bVignette);
    EXPECT_EQ(p.bBloomOff, c.bBloom);
    EXPECT_EQ(p.bOcclusionOff, c.bOcclusion);
  }
  EXPECT_TRUE(GraphicsPlanFor(GraphicsScreen::e_Ending, 0).bShadowOff);
  // The second argument picks the language of the name: false gives English, true gives Korean.
  EXPECT_EQ(GraphicsLevelName(0, false), "Very Low");
  EXPECT_EQ(GraphicsLevelName(4, true), "매우높음");
}

}  // namespace
}  // namespace gw
