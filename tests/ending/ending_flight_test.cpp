#include <string>

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "ending_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "session/game_session.h"

namespace gw::test {
namespace {

// The scene places the aeroplane at (0, 0, -60) facing +z.
constexpr float kStartZ = -60.0f;

// Distance covered after n frames: the speed is the elapsed time, so the sum of
// dt × (k × dt) over the frames.
float Travelled(int n) { return static_cast<float>(n) * static_cast<float>(n + 1) * EndingTest::kDt * EndingTest::kDt * 0.5f; }

int Plays(DriverSession& session, const std::string& key, float* volume = nullptr, bool* loop = nullptr) {
  auto& audio = dynamic_cast<HeadlessAudioBackend&>(session.world().audio());
  int n = 0;
  for (const auto& r : audio.history()) {
    if (r.key != key) continue;
    ++n;
    if (volume != nullptr) *volume = r.params.volume;
    if (loop != nullptr) *loop = r.params.loop;
  }
  return n;
}

TEST_F(EndingTest, FlightPhasesAtTheirTimes) {
  Open();
  struct Checkpoint {
    int frame;
    float height;     // the aeroplane's climb so far
    float escape;     // m_fEscapeVolume, also the scene sound's volume
    bool flySound;
    bool fadeShown;
  };
  const float dt = kDt;
  const Checkpoint points[] = {
      {224, 0.0f, 0.4f, false, false},                  // exactly 14 s: still on the runway
      {225, dt * 1, 0.4f, false, false},                // lifting at 1 a second
      {264, 40 * dt, 0.4f, false, false},               // exactly 16.5 s: the sound not yet fading
      {268, 44 * dt, 0.4f - 4 * dt, false, false},      // fading by dt each frame
      {272, 48 * dt, 0.0f, false, false},               // exactly 17 s: faded out, never below 0
      {273, 48 * dt + 2 * dt, 0.0f, true, false},       // climbing at 2; lift-off sound and music
      {304, 48 * dt + 64 * dt, 0.0f, true, false},      // exactly 19 s: no fade yet
      {305, 112 * dt + 15 * dt, 0.0f, true, true},      // climbing at 15, the fade put up
  };
  for (const Checkpoint& p : points) {
    StepTo(p.frame);
    SCOPED_TRACE(::testing::Message() << "frame " << p.frame);
    EXPECT_NEAR(GetFloat("GameEnding.m_fAccelator"), p.frame * dt, 1e-4);
    const Json pos = Get("GameEnding.planePosition");
    EXPECT_NEAR(pos[1].get<float>(), p.height, 1e-3);
    EXPECT_NEAR(pos[2].get<float>(), kStartZ + Travelled(p.frame), 1e-2);
    EXPECT_NEAR(GetFloat("GameEnding.m_fEscapeVolume"), p.escape, 1e-4);
    if (p.frame < 273) {
      EXPECT_NEAR(GetFloat("GameEnding.ownSoundVolume"), p.escape, 1e-4);
    }
    EXPECT_EQ(Get("GameEnding.m_bPlaneFlySound"), p.flySound);
    EXPECT_EQ(Get("ui.spr_Fade.visible"), p.fadeShown);
    // The camera keeps its offset from the aeroplane all the way.
    const Vector3 cam = m_Session->world().mainCamera()->transform().position();
    EXPECT_NEAR(cam.x, pos[0].get<float>() + 9.0f, 1e-3);
    EXPECT_NEAR(cam.y, pos[1].get<float>() + 10.0f, 1e-3);
    EXPECT_NEAR(cam.z, pos[2].get<float>(), 1e-3);
  }
  EXPECT_NEAR(GetFloat("ui.spr_Fade.alpha"), 0.0f, 1e-6) << "the fade's first frame shows it clear";
  StepTo(306);
  EXPECT_NEAR(GetFloat("ui.spr_Fade.alpha"), dt * 0.4f, 1e-5);
}

TEST_F(EndingTest, LiftOffStartsItsSoundAndTheMusicOnceAndSilencesTheScene) {
  Open();
  StepTo(2);
  EXPECT_EQ(Get("GameEnding.planeSoundPlaying"), true) << "the aeroplane taxis with its engines on";
  EXPECT_EQ(Get("GameEnding.ownSoundPlaying"), true);
  EXPECT_EQ(Get("GameEnding.bgmLoaded"), true);
  EXPECT_EQ(Get("GameEnding.planeFlyLoaded"), true);
  StepTo(272);
  EXPECT_EQ(Plays(*m_Session, "Sound/plane_fly_new"), 0);
  EXPECT_EQ(Plays(*m_Session, "Music/bgm_ending"), 0);
  StepTo(400);
  float volume = 0;
  bool loop = true;
  EXPECT_EQ(Plays(*m_Session, "Sound/plane_fly_new", &volume, &loop), 1);
  EXPECT_FALSE(loop);
  EXPECT_EQ(Plays(*m_Session, "Music/bgm_ending", &volume, &loop), 1);
  EXPECT_TRUE(loop);
  EXPECT_NEAR(volume, 0.5f, 1e-6);
  EXPECT_EQ(Get("GameEnding.planeSoundPlaying"), false);
  EXPECT_EQ(Get("GameEnding.ownSoundPlaying"), false);
}

TEST_F(EndingTest, SetUpClearsTheResultAndShowsTheNightTintOnlyAfterANightGame) {
  for (bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    DataManager& dm = m_Session->game().Data();
    dm.m_bNight = night;
    dm.m_bResult = true;
    Open();
    EXPECT_FALSE(dm.m_bResult);
    EXPECT_EQ(Get("ui.spr_DayOverBG.visible"), false);
    EXPECT_EQ(Get("ui.spr_Night.visible"), night);
    EXPECT_EQ(Get("ui.spr_Fade.visible"), false);
    EXPECT_EQ(Get("ui.ib_SkipStffRoll.enabled"), false);
    EXPECT_EQ(Get("ui.lb_SkipStffRoll.visible"), false);
    EXPECT_EQ(Get("ui.spr_SkipStffRoll.visible"), false);
    EXPECT_EQ(Get("GameEnding.creditActive"), false);
    EXPECT_EQ(Get("GameEnding.m_vecCameraFixedPos"), Json::array({9.0, 10.0, 0.0}));
    StepTo(400);  // into the credits
    EXPECT_EQ(Get("ui.spr_Night.visible"), night) << "the tint stays for the whole ending";
  }
}

TEST_F(EndingTest, GraphicsLevelUsesTheEndingsOwnResolutions) {
  struct Case {
    int nGraphics;
    int nWidth, nHeight;  // expected screen size afterwards
  };
  // Level 3 differs from the other screens (1024 × 600 there); level 4 leaves it alone.
  const Case cases[] = {{0, 640, 360}, {3, 1280, 720}, {4, 1920, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.nGraphics);
    DataManager& dm = m_Session->game().Data();
    dm.GetAccount().m_nGraphics = c.nGraphics;
    Device::SetResolution(1920, 1080, false);
    dm.m_Resolution = Resolution{1920, 1080, false};
    Open();
    EXPECT_EQ(Device::ScreenWidth(), c.nWidth);
    EXPECT_EQ(Device::ScreenHeight(), c.nHeight);
    EXPECT_EQ(dm.m_Resolution.bChangeResolution, c.nGraphics != 4);
  }
}

}  // namespace
}  // namespace gw::test
