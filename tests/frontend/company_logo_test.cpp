#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace gw::test {
namespace {

// Sixteen frames a second: a binary fraction, so the 2 s and 1 s boundaries fall exactly
// on a frame and the checks below can sit on either side of them.
class LogoTest : public FrontendTest {
 protected:
  float Dt() const override { return 1.0f / 16.0f; }
};

constexpr float kGrey = 0.6640625f;

TEST_F(LogoTest, PhasesDarkenCrossFadeAndFadeToTitle) {
  auto clip = std::make_shared<AudioClip>();
  clip->key = "Sound/company/logochange";
  clip->samples.assign(100, 0);
  AudioClipRegistry::Instance().Register(clip->key, clip);

  LoadScene("CompanyLogo");  // frame 1
  struct Checkpoint {
    int frame;  // frames since the scene opened, its first included
    int state;
    float red, green;
    bool logo1, logo2, fadeOut;
  };
  const Checkpoint points[] = {
      {16, 0, 1.0f - 1.0f / 5.5f, 1.0f - 1.0f / 5.5f, true, false, false},  // 1 s of darkening
      {32, 0, kGrey, kGrey, true, false, false},                 // exactly 2 s: not past it yet
      {33, 1, kGrey, kGrey, true, true, false},                  // past 2 s: second logo shows
      {64, 1, kGrey, kGrey - 31 / 64.0f, true, true, false},     // green and blue keep falling
      {65, 2, kGrey, kGrey - 32 / 64.0f, false, true, false},    // cross-fade complete
      {81, 2, kGrey, 0.0f, false, true, false},                  // exactly 1 s more: waiting
      {82, 3, kGrey, 0.0f, false, true, true},                   // the fade-out starts
  };
  int frame = 1;
  for (const Checkpoint& p : points) {
    Step(p.frame - frame);
    frame = p.frame;
    SCOPED_TRACE(::testing::Message() << "frame " << p.frame);
    EXPECT_EQ(Get("CompanyLogo.m_nLogoState"), p.state);
    EXPECT_NEAR(Get("CompanyLogo.m_fBGColorR").get<float>(), p.red, 1e-4);
    EXPECT_NEAR(Get("CompanyLogo.m_fBGColorG").get<float>(), p.green, 1e-4);
    EXPECT_NEAR(Get("CompanyLogo.m_fBGColorB").get<float>(), p.green, 1e-4);
    EXPECT_EQ(Get("ui.spr_Logo1.visible"), p.logo1);
    EXPECT_EQ(Get("ui.spr_Logo2.visible"), p.logo2);
    EXPECT_EQ(Get("CompanyLogo.m_bFadeOut"), p.fadeOut);
    EXPECT_EQ(Get("ui.spr_LogoFade.visible"), p.fadeOut);
  }

  auto& audio = dynamic_cast<HeadlessAudioBackend&>(m_Session->world().audio());
  int changes = 0;
  for (const auto& record : audio.history()) changes += record.key == "Sound/company/logochange";
  EXPECT_EQ(changes, 1) << "the change sound plays once, when the second logo appears";

  Step(97 - frame);
  EXPECT_EQ(SceneName(), "CompanyLogo") << "the fade takes a whole second";
  EXPECT_NEAR(Get("ui.spr_LogoFade.alpha").get<float>(), 15 / 16.0f, 1e-4);
  Step(1);
  EXPECT_EQ(SceneName(), "CompanyLogo") << "the title loads once the fade has passed 1";
  Step(1);
  EXPECT_EQ(SceneName(), "Title");
}

TEST_F(LogoTest, CrossFadeKeepsTheLogoAlphasComplementary) {
  LoadScene("CompanyLogo");
  Step(48);  // frame 49: half-way through the cross-fade
  const float change = Get("CompanyLogo.m_flogoChangeCount").get<float>();
  EXPECT_NEAR(change, 0.5f, 1e-4);
  EXPECT_NEAR(Get("ui.spr_Logo1.alpha").get<float>(), 0.5f, 1e-4);
  EXPECT_NEAR(Get("ui.spr_Logo2.alpha").get<float>(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace gw::test
