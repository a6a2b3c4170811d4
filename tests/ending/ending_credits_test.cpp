#include <gtest/gtest.h>

#include "ending_fixture.h"

namespace gw::test {
namespace {

// The fade is put up at frame 305 (just past 19 s) and gains 0.4 a second.
constexpr int kFadeShown = 305;

class EndingCredits : public EndingTest {
 protected:
  // Runs until the credits start and returns that frame.
  int RunToCredits() {
    Open();
    StepTo(kFadeShown + 39);
    EXPECT_EQ(Get("GameEnding.m_bEnableCredit"), false) << "2.5 s of fade come first";
    EXPECT_EQ(Get("GameEnding.creditActive"), false);
    for (int i = 0; i < 4 && Get("GameEnding.m_bEnableCredit") == false; ++i) StepTo(m_nFrame + 1);
    EXPECT_EQ(Get("GameEnding.m_bEnableCredit"), true);
    return m_nFrame;
  }
  Json Press() { return Send({{"cmd", "press"}, {"button", "ib_SkipStffRoll"}}); }
};

TEST_F(EndingCredits, FadeHoldsAtBlackAndTheCreditsRiseFromBelow) {
  const int start = RunToCredits();
  EXPECT_NEAR(GetFloat("GameEnding.m_fFadeCount"), 1.0f, 1e-6);
  EXPECT_NEAR(GetFloat("ui.spr_Fade.alpha"), 1.0f, 1e-6);
  EXPECT_EQ(Get("GameEnding.creditActive"), true);
  EXPECT_NEAR(GetFloat("GameEnding.m_fCreditCount"), -1300.0f, 1e-4);
  EXPECT_NEAR(GetFloat("GameEnding.creditY"), -1300.0f, 1e-4);
  StepTo(start + 160);  // 10 s of scrolling
  EXPECT_NEAR(GetFloat("GameEnding.m_fCreditCount"), -1050.0f, 1e-3);
  EXPECT_NEAR(GetFloat("GameEnding.creditY"), -1050.0f, 1e-3);
  EXPECT_NEAR(GetFloat("ui.spr_Fade.alpha"), 1.0f, 1e-6) << "held at black";
}

TEST_F(EndingCredits, SkipButtonWaitsUntilTheCreditsPassTheirMark) {
  const int start = RunToCredits();
  // 192 frames bring the count to exactly -1000, which is not past it.
  StepTo(start + 193);
  EXPECT_EQ(Get("ui.ib_SkipStffRoll.enabled"), false);
  EXPECT_EQ(Get("ui.lb_SkipStffRoll.visible"), false);
  EXPECT_EQ(Press()["ok"], false) << "a disabled button cannot be pressed";
  StepTo(start + 194);
  EXPECT_EQ(Get("ui.ib_SkipStffRoll.enabled"), true);
  EXPECT_EQ(Get("ui.lb_SkipStffRoll.visible"), true);
  EXPECT_EQ(Get("ui.spr_SkipStffRoll.visible"), false) << "only the caption shows";
  EXPECT_EQ(Press()["ok"], true);
  StepTo(m_nFrame + 1);
  EXPECT_EQ(SceneName(), "Lobby");
}

TEST_F(EndingCredits, CreditsRestAtTheEndAndOnlyTheButtonLeaves) {
  const int start = RunToCredits();
  // (1140 + 1300) / 25 = 97.6 s; well past that the credits have stopped.
  StepTo(start + 1562);
  EXPECT_NEAR(GetFloat("GameEnding.creditY"), 1140.0f, 1e-3);
  StepTo(start + 1562 + 16 * 120);  // two more minutes
  EXPECT_NEAR(GetFloat("GameEnding.creditY"), 1140.0f, 1e-3);
  EXPECT_EQ(SceneName(), "Ending_Airport") << "the ending never leaves on its own";
  EXPECT_EQ(Press()["ok"], true);
  StepTo(m_nFrame + 1);
  EXPECT_EQ(SceneName(), "Lobby");
}

}  // namespace
}  // namespace gw::test
