#include "render/audio/openal_backend.h"
#include "render/audio/openal_device.h"
#include "render/audio/spatial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace gw::render {
namespace {

TEST(Spatial, BlendScalesTheOffsetFromTheListener) {
  Listener l;
  l.position = {10, 0, 0};
  const glm::vec3 src(10, 0, 8);  // 8 m straight ahead of a listener facing +z
  struct Case {
    float blend;
    glm::vec3 expected;  // OpenAL's frame: -z ahead
  } cases[] = {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, -4}}, {1.0f, {0, 0, -8}}, {3.0f, {0, 0, -8}}, {-1.0f, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    const glm::vec3 p = ListenerRelative(l, src, c.blend);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
  }
}

TEST(Spatial, SidesFollowTheListenersHeading) {
  Listener l;
  l.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // yaw 90: facing +x
  const glm::vec3 ahead = ListenerRelative(l, {5, 0, 0}, 1.0f);
  EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
  const glm::vec3 right = ListenerRelative(l, {0, 0, -5}, 1.0f);  // facing +x, -z is on the right
  EXPECT_NEAR(right.x, 5.0f, 1e-5f);
}

TEST(Spatial, ChannelGain) {
  EXPECT_FLOAT_EQ(EffectiveGain(0.5f, 0.5f, true), 0.25f);
  EXPECT_FLOAT_EQ(EffectiveGain(1.0f, 1.0f, false), 0.0f);
  EXPECT_FLOAT_EQ(EffectiveGain(10.0f, 2.0f, true), 1.0f);
  EXPECT_FLOAT_EQ(EffectiveGain(-1.0f, 1.0f, true), 0.0f);
}

TEST(OpenAlDevice, WithoutADeviceEverythingIsSilentAndSafe) {
  OpenAlDevice d;
  EXPECT_EQ(d.LoadClip({1, 2, 3}, 44100, 1), 0);
  EXPECT_EQ(d.Play(1, VoiceParams{}), 0);
  d.Stop(1);
  d.Collect();
  d.SetChannel(AudioChannel::e_MUSIC, 0.5f, false);
  EXPECT_FALSE(d.IsPlaying(1));
}

// OpenAL Soft's null back end mixes in real time without any hardware.
class NullDevice : public testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!m_Device.Open()) GTEST_SKIP() << "OpenAL Soft null output not available: " << m_Device.LastError();
  }
  OpenAlDevice m_Device;
};

TEST_F(NullDevice, ClipsPlayLoopAndStop) {
  EXPECT_EQ(m_Device.LoadClip({}, 44100, 1), 0);
  EXPECT_EQ(m_Device.LoadClip({1, 2}, 44100, 3), 0);
  const std::vector<std::int16_t> second(44100, 1000);
  const int clip = m_Device.LoadClip(second, 44100, 1);
  ASSERT_GT(clip, 0);
  VoiceParams music;
  music.channel = AudioChannel::e_MUSIC;
  music.loop = true;
  const int voice = m_Device.Play(clip, music);
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(m_Device.IsPlaying(voice));
  m_Device.SetChannel(AudioChannel::e_MUSIC, 0.2f, false);  // switched off: still running, silent
  EXPECT_TRUE(m_Device.IsPlaying(voice));
  m_Device.Stop(voice);
  EXPECT_FALSE(m_Device.IsPlaying(voice));
  EXPECT_EQ(m_Device.Play(999, VoiceParams{}), 0);
}

TEST_F(NullDevice, FinishedOneShotsAreReleased) {
  const std::vector<std::int16_t> blip(441, 2000);  // 10 ms
  const int clip = m_Device.LoadClip(blip, 44100, 1);
  ASSERT_GT(m_Device.Play(clip, VoiceParams{}), 0);
  for (int i = 0; i < 100 && m_Device.VoiceCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_Device.Collect();
  }
  EXPECT_EQ(m_Device.VoiceCount(), 0u);
}

TEST_F(NullDevice, FreeingAClipStopsItsVoices) {
  const int clip = m_Device.LoadClip(std::vector<std::int16_t>(44100, 5), 44100, 1);
  VoiceParams loop;
  loop.loop = true;
  const int voice = m_Device.Play(clip, loop);
  m_Device.FreeClip(clip);
  EXPECT_FALSE(m_Device.IsPlaying(voice));
  EXPECT_EQ(m_Device.Play(clip, loop), 0);
}

TEST_F(NullDevice, EngineBackendPlaysClipsAndLetsGoOfFreedOnes) {
  OpenAlAudioBackend backend(m_Device);
  auto clip = std::make_shared<AudioClip>();
  clip->key = "Sound/test/loop";
  clip->samples.assign(22050, 100);
  ::gw::VoiceParams p;
  p.loop = true;
  p.spatialBlend = 0.5f;
  p.position = {3, 0, 0};
  const VoiceId voice = backend.Play(clip, p);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(backend.IsPlaying(voice));
  EXPECT_EQ(backend.Play(clip, p) != voice, true);  // a second voice, same upload
  EXPECT_EQ(backend.UploadedClips(), 1u);
  backend.SetListener({1, 0, 0}, glm::quat(1, 0, 0, 0));
  backend.Stop(voice);
  EXPECT_FALSE(backend.IsPlaying(voice));
  clip.reset();  // the engine forgot the clip: its buffer goes at the next update
  backend.Update(0.016f);
  EXPECT_EQ(backend.UploadedClips(), 0u);
  EXPECT_EQ(backend.Play(nullptr, p), 0u);
}

TEST(OpenAlAudioBackend, BackgroundMusicGoesOnTheMusicChannel) {
  struct Case {
    const char* key;
    AudioChannel channel;
  };
  const Case cases[] = {
      {"Music/bgm_title", AudioChannel::e_MUSIC},
      {"Music/bgm_night_02", AudioChannel::e_MUSIC},
      {"Ambiance/Ambiance_03", AudioChannel::e_MUSIC},
      {"Sound/ingame/MobRules", AudioChannel::e_MUSIC},
      {"Sound/ingame/churchbell_begin", AudioChannel::e_EFFECTS},
      {"Sound/weapon/shot_pistol", AudioChannel::e_EFFECTS},
      {"Sound/zombie/howl/zombie_howl_00", AudioChannel::e_EFFECTS},
      {"MusicBox", AudioChannel::e_EFFECTS},
      {"", AudioChannel::e_EFFECTS},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenAlAudioBackend::ChannelOf(c.key), c.channel) << c.key;
}

// The options' switches silence what already plays on their channel only, and
// a voice whose volume the game changes later stays on its channel.
TEST_F(NullDevice, SwitchesSilenceTheirOwnChannelOnly) {
  OpenAlAudioBackend backend(m_Device);
  const auto clip = [](const char* key) {
    auto c = std::make_shared<AudioClip>();
    c->key = key;
    c->samples.assign(22050, 100);
    return c;
  };
  const auto music = clip("Music/bgm_day_01");
  const auto shot = clip("Sound/weapon/shot_M4");
  ::gw::VoiceParams p;
  p.loop = true;
  p.volume = 0.8f;
  const VoiceId m = backend.Play(music, p);
  const VoiceId e = backend.Play(shot, p);
  ASSERT_NE(m, 0u);
  ASSERT_NE(e, 0u);
  EXPECT_NEAR(m_Device.VoiceGain(backend.DeviceVoice(m)), 0.8f, 1e-4f);

  m_Device.SetChannel(AudioChannel::e_MUSIC, 1.0f, false);
  p.volume = 0.5f;
  backend.SetParams(m, p);
  EXPECT_EQ(m_Device.VoiceGain(backend.DeviceVoice(m)), 0.0f);
  EXPECT_TRUE(backend.IsPlaying(m));  // still running, only silent
  EXPECT_NEAR(m_Device.VoiceGain(backend.DeviceVoice(e)), 0.8f, 1e-4f);

  m_Device.SetChannel(AudioChannel::e_EFFECTS, 1.0f, false);
  m_Device.SetChannel(AudioChannel::e_MUSIC, 1.0f, true);
  EXPECT_NEAR(m_Device.VoiceGain(backend.DeviceVoice(m)), 0.5f, 1e-4f);
  EXPECT_EQ(m_Device.VoiceGain(backend.DeviceVoice(e)), 0.0f);
}

}  // namespace
}  // namespace gw::render
