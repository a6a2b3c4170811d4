// The result's number rules on their own: grading points into stars and check marks,
// the experience gauge, and the combo's digits.

#include <gtest/gtest.h>

#include "account/account.h"
#include "game/game_control.h"

namespace gw {
namespace {

TEST(ResultGrade, PointsStarsAndCheckMarks) {
  struct Case {
    const char* what;
    bool alive;
    bool critical;
    int hits, fires, kills, zombies, combo;
    float points;
    int stars;
    std::array<bool, 4> checks;  // survived, hit rate, never low, kill rate
  };
  const Case cases[] = {
      // A night survived with 80 % hits, kill rate 0.65, best combo 72, never low.
      {"best night", true, false, 80, 100, 13, 20, 72, 3.5f, 4, {true, true, true, true}},
      // Fell low, hit rate under 0.5, kill rate under 0.4, best combo 30 to 49: nothing.
      {"p 0.3", true, true, 40, 100, 3, 10, 35, 0.3f, 0, {true, false, false, false}},
      {"dead, same numbers as the best night", false, false, 80, 100, 13, 20, 72, 3.5f, 0,
       {false, true, true, true}},
      // No shot fired counts as one; no zombie created earns nothing for kills.
      {"nothing happened", true, false, 0, 0, 0, 0, 0, 0.5f, 1, {true, false, true, false}},
      {"thresholds met exactly", true, true, 7, 10, 6, 10, 70, 3.0f, 3, {true, true, false, true}},
      {"half marks", true, true, 5, 10, 4, 10, 50, 1.5f, 2, {true, false, false, false}},
      {"just under the half marks", true, true, 49, 100, 39, 100, 29, 0.0f, 0, {true, false, false, false}},
      {"rounds 2.3 down", true, false, 7, 10, 4, 10, 30, 2.3f, 2, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    const GameResults::ResultGrade g =
        GameResults::GradeResult(c.alive, c.critical, c.hits, c.fires, c.kills, c.zombies, c.combo);
    EXPECT_NEAR(g.fPoints, c.points, 1e-5f) << c.what;
    EXPECT_EQ(g.nStarCount, c.stars) << c.what;
    EXPECT_EQ(g.bCheck, c.checks) << c.what;
  }
}

TEST(ResultGrade, HitRateTakesNoShotAsOne) {
  EXPECT_EQ(GameResults::GradeResult(true, false, 3, 0, 0, 0, 0).fHitRate, 3.0f);
  EXPECT_FLOAT_EQ(GameResults::GradeResult(true, false, 1, 3, 0, 0, 0).fHitRate, 1.0f / 3.0f);
}

TEST(ResultGauge, FillByLevel) {
  const Account account;
  const auto& max = Account::ExperienceTable();  // cumulative: 500, 1500, 3750, ...
  struct Case {
    int level;
    int exp;
    float fill;
  };
  const Case cases[] = {
      {1, 0, 0.0f},
      {1, 250, 0.5f},
      {2, max[0], 0.0f},                                   // just entered level 2
      {2, (max[0] + max[1]) / 2, 0.5f},                    // half way through level 2
      {15, max[13] + (max[14] - max[13]) / 4, 0.25f},
      {29, max[28] - 1, 1.0f - 1.0f / (max[28] - max[27])},
      {30, 0, 1.0f},                                      // the last level is always full
      {30, max[29] * 2, 1.0f},
      {5, max[4] * 3, 1.0f},                               // more than the level holds
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GameResults::ExpGaugeFill(account, c.level, c.exp), c.fill, 1e-5f)
        << "level " << c.level << " exp " << c.exp;
  }
}

TEST(ComboDigits, TensAndOnesCappedAt99) {
  struct Case {
    int combo;
    const char* tens;
    const char* ones;
  };
  const Case cases[] = {{5, "text_combo_0", "text_combo_5"},
                        {42, "text_combo_4", "text_combo_2"},
                        {99, "text_combo_9", "text_combo_9"},
                        {120, "text_combo_9", "text_combo_9"},
                        {0, "text_combo_0", "text_combo_0"}};
  for (const Case& c : cases) {
    const auto digits = GameResults::ComboDigitSprites(c.combo);
    EXPECT_EQ(digits[0], c.tens) << c.combo;
    EXPECT_EQ(digits[1], c.ones) << c.combo;
  }
}

}  // namespace
}  // namespace gw
