// The result of a real story game: the combo display, what the popup shows and when,
// the levels gained while counting, and what the popup's button pays, records and saves.

#include <gtest/gtest.h>

#include "actors/player_control.h"
#include "platform/ads/advertising.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "result_fixture.h"

namespace gw::results_test {
namespace {

using ResultCombo = ResultGame;
using ResultPopup = ResultGame;
using ResultButton = ResultGame;

// The two digits are separate sprites: 5 is drawn as 0 and 5, and 120 as 9 and 9, because the
// display stops at 99. The alpha is kept apart from the colour, which stays opaque white at 0.4.
TEST_F(ResultCombo, DrawsTheDigitsInWhiteWithTheAlpha) {
  Play(1);
  gc().m_Results.SetCombo(5, 0.4f, true);
  EXPECT_TRUE(gc().m_Results.m_sprComboText->IsVisible());
  EXPECT_EQ(gc().m_Results.m_sprComboCount10->SpriteName(), "text_combo_0");
  EXPECT_EQ(gc().m_Results.m_sprComboCount1->SpriteName(), "text_combo_5");
  for (Sprite* s : {gc().m_Results.m_sprComboText, gc().m_Results.m_sprComboCount10, gc().m_Results.m_sprComboCount1}) {
    EXPECT_FLOAT_EQ(s->Alpha(), 0.4f);
    EXPECT_EQ(s->GetColour(), (Colour{1, 1, 1, 1}));
  }
  gc().m_Results.SetCombo(120, 1.0f, true);
  EXPECT_EQ(gc().m_Results.m_sprComboCount10->SpriteName(), "text_combo_9");
  EXPECT_EQ(gc().m_Results.m_sprComboCount1->SpriteName(), "text_combo_9");
  gc().m_Results.SetCombo(0, 1.0f, false);
  EXPECT_FALSE(gc().m_Results.m_sprComboCount1->IsVisible());
}

TEST_F(ResultCombo, ShowsFadesAndClosesTheWindow) {
  Play(1);
  dm().m_nCombo = 7;
  // Opens the combo window by hand, as a hit would: the flag marks it open and the count is its
  // age in seconds. The steps below take that age to 0.5, 1.0, 1.3 and 1.6.
  dm().m_bComboFlag = true;
  dm().m_fComboFalgCount = 0.0f;
  Seconds(0.5f);
  EXPECT_TRUE(gc().m_Results.m_sprComboText->IsVisible());
  EXPECT_FLOAT_EQ(gc().m_Results.m_sprComboCount1->Alpha(), 1.0f);
  EXPECT_EQ(gc().m_Results.m_sprComboCount1->SpriteName(), "text_combo_7");
  Seconds(0.5f);  // age 1.0: fading, alpha (1.2 - age) x 2
  // One frame changes the alpha by 2 / 60, about 0.033, so the tolerance allows the age to be a
  // frame off.
  EXPECT_NEAR(gc().m_Results.m_sprComboCount1->Alpha(), 0.4f, 0.04f);
  Seconds(0.3f);  // past 1.2: hidden, the window still open
  EXPECT_FALSE(gc().m_Results.m_sprComboText->IsVisible());
  EXPECT_TRUE(dm().m_bComboFlag);
  EXPECT_EQ(dm().m_nCombo, 7);
  Seconds(0.3f);  // past 1.5: closed
  EXPECT_FALSE(dm().m_bComboFlag);
  EXPECT_EQ(dm().m_nCombo, 0);
  EXPECT_EQ(dm().m_fComboFalgCount, 0.0f);
}

// The window opens for a single hit too, but the text appears only from a larger combo on.
TEST_F(ResultCombo, ASingleHitIsNotShownAndAReloadHoldsTheWindow) {
  Play(1);
  dm().m_nCombo = 1;
  dm().m_bComboFlag = true;
  Seconds(0.3f);
  EXPECT_FALSE(gc().m_Results.m_sprComboText->IsVisible());

  dm().m_nCombo = 4;
  dm().m_fComboFalgCount = 0.0f;
  gc().m_Weapons.m_bReload = true;
  gc().m_Weapons.m_fReloadTime = -100.0f;  // keeps the reload from finishing during the test
  // Twice the 1.5 s the window normally lasts. The reload holds the age at zero, so the window can
  // run out only in the two seconds after the reload flag is cleared.
  Seconds(3.0f);
  EXPECT_TRUE(dm().m_bComboFlag);
  EXPECT_EQ(dm().m_fComboFalgCount, 0.0f);
  gc().m_Weapons.m_bReload = false;
  Seconds(2.0f);
  EXPECT_FALSE(dm().m_bComboFlag);
}

// The game's numbers as the actors would have left them.
void SetGame(DataManager& dm, int hits, int fires, int kills, int zombies, int combo) {
  dm.m_nHitZombie = hits;
  dm.m_nFireCount = fires;
  dm.m_nKillZombie = kills;
  dm.m_nZombieCount = zombies;
  dm.m_nMaxCombo = combo;
}

// The star count reaches 4 here although there are three star sprites, so code using the count
// must not take it as a sprite number.
TEST_F(ResultPopup, BestNightShowsThreeStarsAndEveryCheck) {
  Play(3, true);
  SetGame(dm(), 80, 100, 13, 20, 72);
  gc().SetResult(true);
  EXPECT_EQ(gc().m_Results.m_nResultStarCount, 4);
  EXPECT_EQ(gc().m_Results.m_lbHitRate->GetText(), "Hit Rate : 80%");
  EXPECT_EQ(gc().m_Results.m_lbZombieKill->GetText(), "Zombies Kills : 13");
  EXPECT_EQ(gc().m_Results.m_lbCombo->GetText(), "Max Combo : 72");
  const GameResults& r = gc().m_Results;
  // Checked through each object's own active flag, because the popup around them is still hidden
  // at this point and only opens later.
  for (Sprite* s : {r.m_sprResultCheck1, r.m_sprResultCheck2, r.m_sprResultCheck3, r.m_sprResultCheck4}) {
    EXPECT_TRUE(s->gameObject().activeSelf()) << s->Name();
  }
  EXPECT_FALSE(gc().m_Results.m_objResultPopup->IsVisible());
  Seconds(4.0f);
  EXPECT_TRUE(gc().m_Results.m_sprResultStar3->IsVisible());
  EXPECT_EQ(gc().m_Results.m_fResultStar3Scale, 1.0f);
  EXPECT_TRUE(gc().m_Results.m_sprResultText->IsVisible());
  EXPECT_EQ(gc().m_Results.m_sprResultText->SpriteName(), "result_text_clear");
  EXPECT_EQ(gc().m_Results.m_sprResultPopup->GetColour(), (Colour{0x26 / 255.0f, 0x28 / 255.0f, 0x2e / 255.0f, 1.0f}));
}

// The points come to 0.3, which is too little for a star, so the text is the dead one even though
// the character is alive. A check mark can still be lit without any star, as the first one is
// here.
TEST_F(ResultPopup, LowHealthAndPoorNumbersTintTheBackgroundRed) {
  Play(2);
  SetGame(dm(), 40, 100, 3, 10, 35);
  gc().m_Hud.m_bCritical = true;
  gc().SetResult(true);
  EXPECT_FLOAT_EQ(gc().m_Results.m_fResultPoint, 0.3f);
  EXPECT_EQ(gc().m_Results.m_nResultStarCount, 0);
  EXPECT_EQ(gc().m_Results.m_sprResultPopup->GetColour(), (Colour{128 / 255.0f, 0, 0, 1}));
  EXPECT_TRUE(gc().m_Results.m_sprResultCheck1->gameObject().activeSelf());
  EXPECT_FALSE(gc().m_Results.m_sprResultCheck3->gameObject().activeSelf());
  Seconds(3.0f);
  EXPECT_TRUE(gc().m_Results.m_sprResultText->IsVisible());
  EXPECT_EQ(gc().m_Results.m_sprResultText->SpriteName(), "result_text_dead");
  EXPECT_FALSE(gc().m_Results.m_sprResultStar1->IsVisible());
}

TEST_F(ResultPopup, HitRateReadsInWholePercent) {
  struct Case {
    int hits, fires;
    const char* text;
  };
  // The percentage is cut, not rounded: 2 of 3 is 66.67 and reads 66. No shots at all must read 0
  // instead of dividing by zero. 29 of 100 guards against floating point, where 0.29 * 100 in
  // double lands just below 29 and would be cut to 28.
  const Case cases[] = {{29, 100, "Hit Rate : 29%"}, {0, 0, "Hit Rate : 0%"}, {2, 3, "Hit Rate : 66%"}, {1, 1, "Hit Rate : 100%"}};
  for (const Case& c : cases) {
    Play(1);
    SetGame(dm(), c.hits, c.fires, 0, 0, 0);
    gc().SetResult(true);
    EXPECT_EQ(gc().m_Results.m_lbHitRate->GetText(), c.text);
  }
}

TEST_F(ResultPopup, ADeadCharacterEarnsNoStarsWhateverThePoints) {
  Play(4);
  SetGame(dm(), 90, 100, 20, 20, 99);
  // Nothing calls SetResult here: the game itself has to notice the death in the next frame. The
  // numbers would be good enough for stars, so only the death can explain the zero.
  gc().Player()->m_bDead = true;
  Step(1);
  EXPECT_TRUE(gc().m_Results.m_bResult);
  EXPECT_EQ(gc().m_Results.m_nResultStarCount, 0);
  EXPECT_FALSE(gc().m_Results.m_sprResultCheck1->gameObject().activeSelf());
}

TEST_F(ResultPopup, StarsShrinkInOneAfterTheOther) {
  Play(1);
  SetGame(dm(), 7, 10, 4, 10, 50);  // 0.5 + 1 + 0.5 + 0.5 = 2.5 points: three stars
  gc().SetResult(true);
  ASSERT_EQ(gc().m_Results.m_nResultStarCount, 3);
  // Nothing to count: the first star comes with the first counting frame.
  int frames = 0;
  // The limit of 200 frames keeps the test from hanging if the star never appears.
  while (!gc().m_Results.m_sprResultStar1->IsVisible() && frames < 200) {
    Step(1);
    ++frames;
  }
  // 120 frames are two seconds, the time before the popup opens.
  EXPECT_GE(frames, 120);  // not before the popup is there
  EXPECT_FALSE(gc().m_Results.m_sprResultStar2->IsVisible());
  // The frame that ended the loop already shrank the star once, so 15 more make 16. At 5 / 60 per
  // frame the scale is 2.5 - 1.333 = 1.167.
  Step(15);  // 16 frames at 5 per second: 2.5 -> about 1.17
  EXPECT_NEAR(gc().m_Results.m_fResultStar1Scale, 2.5f - 16.0f / 12.0f, 1e-3f);
  EXPECT_FALSE(gc().m_Results.m_sprResultStar2->IsVisible());
  // After 20 frames the plain sum would be 0.833, but the scale stops at exactly 1, and reaching
  // it is what starts the second star.
  Step(4);
  EXPECT_EQ(gc().m_Results.m_fResultStar1Scale, 1.0f);
  EXPECT_TRUE(gc().m_Results.m_sprResultStar2->IsVisible());
  EXPECT_FALSE(gc().m_Results.m_sprResultText->IsVisible());
  Seconds(1.0f);
  EXPECT_TRUE(gc().m_Results.m_sprResultStar3->IsVisible());
  EXPECT_TRUE(gc().m_Results.m_sprResultText->IsVisible());
  EXPECT_EQ(gc().m_Results.m_fResultTextScale, 1.0f);
}

TEST_F(ResultPopup, CountingLevelsTheCharacterUpLevelByLevel) {
  Play(1);
  gw::Player& p = account().GetPlayer(account().m_nCharSelectSlot);
  ASSERT_EQ(p.GetLevel(), 1);
  p.SetExp(400);
  // Has to follow SetExp and come before SetResult, so that the counting begins at 400 and not at
  // the experience the scene started with.
  gc().m_Results.InitResult();  // the game as if it had started with this character
  dm().m_nExp = 1200;  // 400 + 1200 = 1600: past level 1 (500) and level 2 (1500)
  gc().SetResult(true);
  Seconds(2.25f);
  Seconds(1.0f);
  EXPECT_EQ(p.GetExp(), 1600);
  EXPECT_EQ(p.GetLevel(), 3);
  EXPECT_EQ(gc().m_Results.m_lbResultLv->GetText(), "Lv.3");
  EXPECT_EQ(gc().m_Hud.m_lbLevel->GetText(), "Lv.3");
  // The bar shows progress within the current level: 100 of the 2250 points between 1500 and 3750,
  // about 0.044. The reward label shows just the 1200 earned in this game.
  EXPECT_NEAR(gc().m_Results.m_sprResultExp->FillAmount(), (1600.0f - 1500.0f) / (3750.0f - 1500.0f), 1e-4f);
  EXPECT_EQ(gc().m_Results.m_lbResultExpReward->GetText(), "1200");
}

// At level 30 the 300 points are still added to the total, which goes past the level's limit. The
// bar has to stay at 1 because there is no next level to measure against.
TEST_F(ResultPopup, TheLastLevelTakesExperienceButNoLevel) {
  Play(1);
  gw::Player& p = account().GetPlayer(account().m_nCharSelectSlot);
  p.SetLevel(30);
  p.SetExp(account().GetMaxExp(30));
  gc().m_Results.InitResult();
  dm().m_nExp = 300;
  gc().SetResult(true);
  Seconds(3.0f);
  EXPECT_EQ(p.GetLevel(), 30);
  EXPECT_EQ(p.GetExp(), account().GetMaxExp(30) + 300);
  EXPECT_EQ(gc().m_Results.m_sprResultExp->FillAmount(), 1.0f);
}

TEST_F(ResultPopup, AFrameLongerThanTheOpeningStillOpensThePopup) {
  Play(1);
  gc().SetResult(true);
  Seconds(1.9f);
  // The popup opens a little after 2 s, and this frame jumps right over that moment. Opening must
  // therefore depend on the time having passed, not on a frame falling within a short range. The
  // map is hidden along with it.
  Cmd({{"cmd", "step"}, {"frames", 1}, {"dt", 0.5}});  // 1.9 s -> 2.4 s in one frame
  EXPECT_TRUE(gc().m_Results.m_bResultPopup);
  EXPECT_TRUE(gc().m_Results.m_objResultPopup->IsVisible());
  EXPECT_FALSE(gc().m_MiniMapCamera->enabled());
  EXPECT_FALSE(gc().m_sprInGameMap->IsVisible());
}

// 999950 + 120 would be 1000070, so the account takes only 50 of the gold, while the report still
// says 120. Cash has room: 10 + 7 = 17.
TEST_F(ResultButton, PaysRecordsSavesAndLeavesOnce) {
  account().SetGold(999950);
  account().SetFreeCash(10);
  Play(1);
  dm().m_nGold = 120;
  dm().m_nFreeCash = 7;
  gc().SetResult(true);
  gc().OnPressResultPopup();  // the popup is not there yet: nothing happens
  EXPECT_EQ(account().GetGold(), 999950);
  Seconds(2.1f);
  ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_ResultOK"}}).value("ok", false));
  // Gold is capped by the account; the report tells what the game picked up.
  EXPECT_EQ(account().GetGold(), 1000000);
  EXPECT_EQ(account().GetFreeCash(), 17);
  EXPECT_EQ(account().m_nDay, 1);
  const Account saved = SavedAccount();
  EXPECT_EQ(saved.GetGold(), 1000000);
  EXPECT_EQ(saved.GetFreeCash(), 17);
  EXPECT_EQ(saved.m_nDay, 1);
  // Pressed again while the advert runs: no second payout.
  gc().OnPressResultPopup();
  EXPECT_EQ(account().GetFreeCash(), 17);
  Step(1);
  EXPECT_EQ(SceneName(), "Lobby");
  // One report for gold and one for cash. A second payout from the repeated press would raise the
  // count to four.
  EXPECT_EQ(Requests("updateMoney.php").size(), 2u);
  EXPECT_EQ(Requests("type=0&money=120").size(), 1u);
  EXPECT_EQ(Requests("type=2&money=7").size(), 1u);
  EXPECT_EQ(Requests("updateStage.php").size(), 1u);
  EXPECT_EQ(Requests("updateStage.php")[0].find("type=0&stage=1") != std::string::npos, true);
  EXPECT_EQ(Requests("updateinterADS.php").size(), 1u);
}

TEST_F(ResultButton, ProgressGrowsOnlyForADayNotClearedYet) {
  struct Case {
    int cleared;       // the account's count of this variant before the game
    int day;           // the day played
    bool night;
    int after;         // the count after the game
  };
  const Case cases[] = {
      {0, 1, false, 1},  // a new account clears day 1
      {4, 5, false, 5},
      {5, 2, false, 5},  // replaying an earlier day
      {3, 3, false, 3},  // replaying the latest cleared day unlocks nothing
      {1, 2, true, 2},   // nights count on their own
      {2, 2, true, 2},
  };
  for (const Case& c : cases) {
    // For a night case the day count is set one higher than the nights, so the two differ and a
    // mix-up would show: with 1 night cleared, the account has 2 days.
    account().m_nDay = c.night ? c.cleared + 1 : c.cleared;
    account().m_nNight = c.night ? c.cleared : 0;
    Play(c.day, c.night);
    gc().SetResult(true);
    // Progress needs at least one star, so a case without one would say nothing about the rule
    // being tested.
    ASSERT_GE(gc().m_Results.m_nResultStarCount, 1);
    Seconds(2.1f);
    gc().OnPressResultPopup();
    const int got = c.night ? account().m_nNight : account().m_nDay;
    EXPECT_EQ(got, c.after) << "cleared " << c.cleared << " day " << c.day << " night " << c.night;
    // The report carries the account's count after the game, not the day played: replaying day 2
    // with 5 days cleared reports stage 5.
    const std::string report = std::string("type=") + (c.night ? "1" : "0") + "&stage=" + std::to_string(c.after);
    EXPECT_EQ(Requests(report).size(), 1u) << report;
    m_Requests.clear();
  }
}

// Each best is compared on its own: the score rises from 500 to 800, the 50 kills stay because 20
// is lower, and the time goes from 100 to 150.
TEST_F(ResultButton, ZeroStarsRecordNoProgressAndInfinityKeepsBests) {
  account().m_nScore = 500;
  account().m_nKills = 50;
  account().m_nTime = 100;
  Play(1, false, GameMode::UNLIMIT);
  dm().m_nScore = 800;
  dm().m_nKillZombie = 20;
  // The fraction is dropped, so 150.6 is stored as 150. The 2.2 s stepped below would take it past
  // 152, so the result also shows that the clock stops at the death.
  gc().m_Clock.m_fTimerPlayCount = 150.6f;
  gc().Player()->m_bDead = true;
  Seconds(2.2f);
  ASSERT_TRUE(gc().m_Results.m_bResultPopup);
  EXPECT_EQ(gc().m_Results.m_nResultStarCount, 0);
  gc().OnPressResultPopup();
  EXPECT_EQ(account().m_nScore, 800);
  EXPECT_EQ(account().m_nKills, 50);
  EXPECT_EQ(account().m_nTime, 150);
  EXPECT_EQ(account().m_nDay, 0);
  EXPECT_TRUE(Requests("updateStage").empty());
  EXPECT_EQ(SavedAccount().m_nScore, 800);
}

TEST_F(ResultButton, AFailedSaveKeepsThePayoutAndStillLeaves) {
  Play(1);
  // A folder where the save file should be: the write cannot replace it.
  std::filesystem::create_directories(m_Dir / "gwk.bin");
  dm().m_nGold = 55;
  const int gold = account().GetGold();
  gc().SetResult(true);
  Seconds(2.1f);
  gc().OnPressResultPopup();
  EXPECT_EQ(account().GetGold(), gold + 55);
  // This flag shows that leaving went on after the failed save, while the gold stays in the
  // account in memory.
  EXPECT_TRUE(gc().m_Adverts.m_bADSinterstitial);
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "gwk.bin"));
}

// Day 25 normally leads on to the ending. The death has to take precedence, and with no stars the
// day is not recorded, so the count stays at 0.
TEST_F(ResultButton, DyingOnTheLastDayShowsThePopupInsteadOfTheEnding) {
  Play(25);
  gc().Player()->m_bDead = true;
  Seconds(2.2f);
  EXPECT_NE(SceneName(), "Ending_Airport");
  EXPECT_TRUE(gc().m_Results.m_bResultPopup);
  EXPECT_EQ(account().m_nDay, 0);
}

TEST_F(ResultButton, ASecondGameCountsOnlyItsOwnZombies) {
  Play(1);
  // These counters live in the data manager, which outlasts the scene. Both games run in one
  // session, so loading the second has to reset them.
  dm().m_nZombieCount = 40;
  dm().m_nKillZombie = 12;
  gc().SetResult(true);
  Seconds(2.1f);
  gc().OnPressResultPopup();
  Step(1);
  ASSERT_EQ(SceneName(), "Lobby");
  Play(1);
  EXPECT_EQ(dm().m_nKillZombie, 0);
  // The expected number is counted from the scene itself: the enemies present after loading, with
  // none of the 40 set for the first game.
  EXPECT_EQ(dm().m_nZombieCount, static_cast<int>(m_pSession->world().FindGameObjectsWithTag("Enemy").size()));
}

}  // namespace
}  // namespace gw::results_test
