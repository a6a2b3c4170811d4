/*
 * Tests the audio code at three depths: the plain gain and listener maths, a device on OpenAL
 * Soft's null output, and a loopback device whose mix is measured. Null output consumes sound in
 * real time, so those tests sleep and poll until something has ended or started. The loopback
 * device moves on only by the frames pulled from it, so its results don't depend on timing. Back
 * end tests play engine clips by key, then use DeviceVoice to look up the device's own voice and
 * read its gain.
 */
#include "render/audio/openal_backend.h"
#include "render/audio/openal_device.h"
#include "render/audio/spatial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace gw::render {
namespace {

TEST(Spatial, BlendSplitsTheGainIntoAFlatAndAPlacedShare) {
  // The last two rows lie outside 0..1 and expect the nearest end's split: 3.0 gives what 1.0
  // gives, and -1.0 what 0.0 gives.
  struct Case {
    float blend, flat, placed;
  } cases[] = {{0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    const BlendGains g = SplitBlend(c.blend);
    EXPECT_FLOAT_EQ(g.flat, c.flat);
    EXPECT_FLOAT_EQ(g.placed, c.placed);
  }
  Listener l;
  l.position = {10, 0, 0};
  const glm::vec3 ahead = ListenerRelative(l, {10, 0, 8});  // 8 m ahead of a listener facing +z
  EXPECT_NEAR(ahead.z, -8.0f, 1e-5f);                       // OpenAL's frame: -z ahead
}

TEST(Spatial, SidesFollowTheListenersHeading) {
  Listener l;
  l.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // yaw 90: facing +x
  const glm::vec3 ahead = ListenerRelative(l, {5, 0, 0});
  EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
  const glm::vec3 right = ListenerRelative(l, {0, 0, -5});  // facing +x, -z is on the right
  EXPECT_NEAR(right.x, 5.0f, 1e-5f);
}

// The two factors are multiplied and the product is held to 0..1: 0.5 * 0.5 gives 0.25, 10 * 2 =
// 20 is cut to 1, and -1 is raised to 0. A false switch gives 0 whatever the factors are.
TEST(Spatial, ChannelGain) {
  EXPECT_FLOAT_EQ(EffectiveGain(0.5f, 0.5f, true), 0.25f);
  EXPECT_FLOAT_EQ(EffectiveGain(1.0f, 1.0f, false), 0.0f);
  EXPECT_FLOAT_EQ(EffectiveGain(10.0f, 2.0f, true), 1.0f);
  EXPECT_FLOAT_EQ(EffectiveGain(-1.0f, 1.0f, true), 0.0f);
}

TEST(OpenAlDevice, WithoutADeviceEverythingIsSilentAndSafe) {
  // Open is not called here, so there is no OpenAL context: loading and playing must answer 0, and
  // the other calls must return without needing one.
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
    // Has to come before Open, because OpenAL Soft reads this variable when it sets up its
    // drivers. The 1 replaces a value already present, and the setting stays for the rest of the
    // process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!m_Device.Open()) GTEST_SKIP() << "OpenAL Soft null output not available: " << m_Device.LastError();
  }
  // GoogleTest builds a new fixture for each test, so clips, voices and channel switches don't
  // carry over. As a member it also outlives the back ends that test bodies build on it.
  OpenAlDevice m_Device;
};

TEST_F(NullDevice, ClipsPlayLoopAndStop) {
  EXPECT_EQ(m_Device.LoadClip({}, 44100, 1), 0);
  // Three channels must be refused, with the same 0 that the empty clip gets above.
  EXPECT_EQ(m_Device.LoadClip({1, 2}, 44100, 3), 0);
  // One second of mono sound. The voice below loops, so passing time can't end it and only Stop
  // explains the last IsPlaying result.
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
  // Null output needs real time to play the 10 ms, hence the sleep. The loop ends as soon as the
  // voice is gone and gives up after 100 rounds, about a second, so a leaked voice fails the check
  // instead of hanging the test.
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
  // OpenAL won't delete a buffer that is still attached to a source, so the looping voice has to
  // go before its clip can. The id is dead afterwards, and Play answers 0 for it.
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
  // Play gives each call its own voice id, but both voices share one buffer, so the upload count
  // stays at 1.
  EXPECT_EQ(backend.Play(clip, p) != voice, true);  // a second voice, same upload
  EXPECT_EQ(backend.UploadedClips(), 1u);
  backend.SetListener({1, 0, 0}, glm::quat(1, 0, 0, 0));
  backend.Stop(voice);
  EXPECT_FALSE(backend.IsPlaying(voice));
  clip.reset();  // the engine forgot the clip: its buffer goes at the next update
  // The second voice is still looping here, and that must not keep the buffer. It also means the
  // back end can't hold an owning pointer to the clip, or the reset above would not have released
  // it.
  backend.Update(0.016f);
  EXPECT_EQ(backend.UploadedClips(), 0u);
  EXPECT_EQ(backend.Play(nullptr, p), 0u);
}

// What the player hears of a clip at the world origin: OpenAL's own mix,
// rendered on a loopback device, measured as left and right RMS in dB.
class Loopback : public testing::Test {
 protected:
  static constexpr int kRate = 44100;
  void SetUp() override {
    if (!m_Device.OpenLoopback(kRate)) GTEST_SKIP() << m_Device.LastError();
  }
  struct Levels {
    // Lower than digital silence, which Measure reports as about -180.3 dB, so a level that was
    // never measured can't pass for a quiet one.
    double left = -200, right = -200;
  };
  Levels Measure(int frames) {
    const std::vector<std::int16_t> pcm = m_Device.Render(frames);
    double l = 0, r = 0;
    // Samples are interleaved, left then right. Testing i + 1 keeps an empty or odd-sized buffer
    // from being read past its end.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
      l += double(pcm[i]) * pcm[i];
      r += double(pcm[i + 1]) * pcm[i + 1];
    }
    // Mean square to dB, where 90.3 is 20 * log10(32768), so full scale reads 0 dB. The 1e-9 keeps
    // silence from becoming log10(0). A full-level Tone has an RMS of 8000 / sqrt(2), about 5657,
    // and reads about -15.3 dB.
    const auto db = [&](double sum) { return 10.0 * std::log10(sum / frames + 1e-9) - 90.3; };
    return Levels{db(l), db(r)};
  }
  static std::vector<std::int16_t> Tone(int frames) {
    std::vector<std::int16_t> s(static_cast<size_t>(frames));
    // A quarter of full scale leaves headroom in the mix. One second holds exactly 440 periods, so
    // the loop has no click at the seam to disturb the levels.
    for (int i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / kRate));
    return s;
  }
  OpenAlDevice m_Device;
};

TEST_F(Loopback, HalfBlendIsHalfFlatAndHalfPlaced) {
  const int clip = m_Device.LoadClip(Tone(kRate), kRate, 1);
  ASSERT_GT(clip, 0);
  // With the listener facing +z, moving to +x puts the clip on the left, so left minus right turns
  // positive. Far away the placed share has faded and the centred flat share dominates, which is
  // why 40 m allows less lean than 8 m.
  struct Case {
    const char* what;
    float listenerX;  // listener facing +z; the clip sits at the origin
    float blend;
    double minDb, maxDb;  // left minus right
  } cases[] = {
      {"listener at the clip", 0.0f, 0.5f, -0.5, 0.5},
      {"half blend, 40 m to the right: nearly centred", 40.0f, 0.5f, 0.0, 2.0},
      {"half blend, 40 m to the left", -40.0f, 0.5f, -2.0, 0.0},
      {"half blend, 8 m to the right: leans left", 8.0f, 0.5f, 1.0, 7.5},
      {"fully placed, 8 m to the right: clearly left", 8.0f, 1.0f, 8.0, 100.0},
      {"flat, 40 m to the right: centred", 40.0f, 0.0f, -0.5, 0.5},
  };
  // Filled by the first row, which has to stay first: the later half-blend rows compare their
  // level with it.
  Levels centre;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listener l;
    l.position = {c.listenerX, 0, 0};
    m_Device.SetListener(l);
    VoiceParams p;
    p.loop = true;
    p.spatialBlend = c.blend;
    const int voice = m_Device.Play(clip, p);
    ASSERT_GT(voice, 0);
    // A quarter second is 110 whole periods of the tone, so the RMS isn't skewed by a partial one.
    const Levels lv = Measure(kRate / 4);
    // The voice loops, so left running it would be mixed into the next row's measurement.
    m_Device.Stop(voice);
    EXPECT_GE(lv.left - lv.right, c.minDb) << lv.left << " " << lv.right;
    EXPECT_LE(lv.left - lv.right, c.maxDb) << lv.left << " " << lv.right;
    if (c.listenerX == 0.0f) centre = lv;
    // The flat half never fades: far off, a half-blend clip keeps at least half its level.
    if (c.blend == 0.5f) {
      // Half the amplitude is -6.02 dB; 6.5 leaves about half a dB of tolerance. The louder ear is
      // used because the placed share may lean to either side.
      EXPECT_GT(std::max(lv.left, lv.right), centre.left - 6.5);
    }
  }
}

TEST_F(Loopback, MusicAndInterfaceAreCentredWhereverTheListenerIs) {
  OpenAlAudioBackend backend(m_Device);
  for (const char* key : {"Music/bgm_day_01", "Sound/ui/result_success", "Ambiance/Ambiance_03"}) {
    SCOPED_TRACE(key);
    auto clip = std::make_shared<AudioClip>();
    clip->key = key;
    clip->sampleRate = kRate;
    clip->samples = Tone(kRate);
    // The listener stands 12 m to the side and the request asks for a half blend, so equal levels
    // mean that the back end sets the placement aside for these keys.
    backend.SetListener({12, 0, 0}, glm::quat(1, 0, 0, 0));
    ::gw::VoiceParams p;
    p.loop = true;
    p.spatialBlend = 0.5f;
    const VoiceId v = backend.Play(clip, p);
    ASSERT_NE(v, 0u);
    const Levels lv = Measure(kRate / 4);
    backend.Stop(v);
    EXPECT_NEAR(lv.left, lv.right, 0.5);
  }
}

TEST_F(Loopback, ExplosionsDuckTheMusicAndItComesBack) {
  OpenAlAudioBackend backend(m_Device);
  const auto clip = [](const char* key, int frames) {
    auto c = std::make_shared<AudioClip>();
    c->key = key;
    c->sampleRate = kRate;
    c->samples = Tone(frames);
    return c;
  };
  const auto music = clip("Music/bgm_day_01", kRate);
  const auto blast = clip("Sound/weapon/bomb_explode", kRate / 10);
  ::gw::VoiceParams p;
  p.loop = true;
  const VoiceId m = backend.Play(music, p);
  ASSERT_NE(m, 0u);
  // Read before the blast starts, as the reference for both the ducked and the recovered gain.
  const float full = m_Device.VoiceGain(backend.DeviceVoice(m));
  p.loop = false;
  ASSERT_NE(backend.Play(blast, p), 0u);
  // No Update runs between the blast's Play and this check, so the duck has to take hold within
  // Play itself.
  EXPECT_NEAR(m_Device.VoiceGain(backend.DeviceVoice(m)), full * OpenAlAudioBackend::kDuckGain, 1e-3f);
  m_Device.Render(kRate / 5);  // the blast is over
  // Two seconds of game time for the gain to climb back. Render moved the device's clock but not
  // the back end's, which advances by the step given to Update.
  for (int i = 0; i < 120; ++i) backend.Update(1.0f / 60.0f);
  EXPECT_NEAR(m_Device.VoiceGain(backend.DeviceVoice(m)), full, 1e-3f);
}

// Long clips decode off the main thread; their voice counts as playing meanwhile
// and starts as soon as the PCM is there. Short ones start at once.
TEST_F(NullDevice, LongClipsDecodeInTheBackground) {
  OpenAlAudioBackend backend(m_Device);
  const auto fileClip = [](const char* key, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->key = key;
    c->sampleRate = 8000;
    c->frames = static_cast<size_t>(seconds * 8000);
    const size_t n = c->frames;
    // Captures the frame count, not the clip: a shared pointer to the clip inside its own decoder
    // would be a cycle that never frees it.
    c->SetDecoder([n] { return std::vector<std::int16_t>(n, 300); });
    return c;
  };
  const auto music = fileClip("Music/bgm_title", 10.0f);
  ::gw::VoiceParams p;
  p.loop = true;
  const VoiceId m = backend.Play(music, p);
  ASSERT_NE(m, 0u);
  EXPECT_TRUE(backend.IsPlaying(m));
  // Update is polled for up to 200 rounds, at least a second in all, while the decoder works on
  // its own thread.
  for (int i = 0; i < 200 && backend.PendingVoices() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    backend.Update(0.005f);
  }
  EXPECT_EQ(backend.PendingVoices(), 0u);
  // The id handed out by Play before decoding is still the valid one, and now leads to a device
  // voice.
  EXPECT_NE(backend.DeviceVoice(m), 0);
  EXPECT_TRUE(backend.IsPlaying(m));

  const auto shot = fileClip("Sound/weapon/shot_AK", 0.5f);
  const VoiceId s = backend.Play(shot, ::gw::VoiceParams{});
  EXPECT_NE(backend.DeviceVoice(s), 0);  // no wait for a gunshot
  const VoiceId stopped = backend.Play(fileClip("Music/bgm_day_01", 10.0f), p);
  backend.Stop(stopped);
  EXPECT_FALSE(backend.IsPlaying(stopped));
  // Stop has to take the voice off the waiting list too, or the finished decode would start a
  // sound nobody wants any more.
  EXPECT_EQ(backend.PendingVoices(), 0u);
}

TEST(OpenAlAudioBackend, BackgroundMusicGoesOnTheMusicChannel) {
  struct Case {
    const char* key;
    AudioChannel channel;
  };
  // The folder decides, slash included, so MusicBox is an effect. MobRules is music although
  // churchbell_begin, from the same folder, is not. An empty key falls to effects.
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
  // Changing the volume on a switched-off channel must not make the voice audible, yet the new
  // value has to be kept: it shows as 0.5 once the channel is back on.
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
