/*
 * Tests sound playback without a sound device, by inspecting what AudioSource components hand to
 * the world's headless back end. Clips are looked up by key in a process-wide registry, a source
 * turns its clip into a voice, and stepping the world moves the voices and ends them. The back end
 * keeps two records: the voices sounding now, and a bounded history of plays that stays after a
 * voice has ended. The tests read the first for current state and the second for what was ever
 * started.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/log.h"
#include "platform/scene/prefab_registry.h"

namespace gw {
namespace {

std::shared_ptr<AudioClip> Tone(const std::string& key, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->key = key;
  clip->sampleRate = 1000;
  // The samples are silence and only their number matters: 0.5 s at 1000 a second is 500 samples,
  // which gives the clip its playing time.
  clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
  return clip;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClipRegistry::Instance().Register("Sound/weapon/punch_hit_1", Tone("Sound/weapon/punch_hit_1", 0.5f));
    AudioClipRegistry::Instance().Register("Sound/bgm/lobby", Tone("Sound/bgm/lobby", 1.0f));
    // The tests need the headless back end's records. If the world holds another kind the cast
    // gives null, and the fatal check below keeps the test body from running.
    backend = dynamic_cast<HeadlessAudioBackend*>(&world.audio());
    ASSERT_NE(backend, nullptr);
  }
  void TearDown() override {
    // The registry outlives the fixture, so clips left in it would be visible to later tests.
    AudioClipRegistry::Instance().Unregister("Sound/weapon/punch_hit_1");
    AudioClipRegistry::Instance().Unregister("Sound/bgm/lobby");
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(0.1f);
  }
  World world;
  HeadlessAudioBackend* backend = nullptr;
};

TEST_F(AudioTest, ClipsByKeyAndUnknownKeysGiveNone) {
  log::Capture capture;
  EXPECT_TRUE(AudioClip::Load("Sound/weapon/punch_hit_1"));
  EXPECT_FALSE(AudioClip::Load("Sound/none"));
  EXPECT_TRUE(capture.Contains("Sound/none"));
  int made = 0;
  // A provider is asked to make a clip that is not registered, and answers null for keys it does
  // not know. The counter tells a clip made again from one that was kept.
  AudioClipRegistry::Instance().AddProvider([&](std::string_view key) -> std::shared_ptr<const AudioClip> {
    if (key != "Sound/synth/beep") return nullptr;
    ++made;
    return Tone("Sound/synth/beep", 0.1f);
  });
  EXPECT_TRUE(AudioClip::Load("Sound/synth/beep"));
  EXPECT_TRUE(AudioClip::Load("Sound/synth/beep"));
  EXPECT_EQ(made, 1);  // made once, then kept
  AudioClipRegistry::Instance().Unregister("Sound/synth/beep");
}

TEST_F(AudioTest, OneShotEndsAfterItsLengthAndLoopsGoOnEvenWhilePaused) {
  GameObjectRef o = world.CreateGameObject("Sound");
  auto* hit = o->AddComponent<AudioSource>();
  hit->SetClip(AudioClip::Load("Sound/weapon/punch_hit_1"));
  hit->Play();
  EXPECT_TRUE(hit->isPlaying());
  GameObjectRef m = world.CreateGameObject("Music");
  auto* bgm = m->AddComponent<AudioSource>();
  bgm->SetClip(AudioClip::Load("Sound/bgm/lobby"));
  bgm->SetLoop(true);
  bgm->SetVolume(1.7f);
  EXPECT_EQ(bgm->volume(), 1.0f);
  bgm->Play();
  world.time().SetTimeScale(0.0f);  // the pause menu: sounds run on unscaled time
  // Six steps of 0.1 s make 0.6 s, enough to outlast the 0.5 s hit.
  Run(6);
  EXPECT_FALSE(hit->isPlaying());
  EXPECT_TRUE(bgm->isPlaying());
  bgm->Stop();
  EXPECT_FALSE(bgm->isPlaying());
  ASSERT_EQ(backend->history().size(), 2u);
  EXPECT_EQ(backend->history()[0].key, "Sound/weapon/punch_hit_1");
  EXPECT_TRUE(backend->history()[1].params.loop);
}

TEST_F(AudioTest, PlayOnCreationAndStoppingWithTheObject) {
  // The builder finishes before Awake runs, so the clip and the play-on-awake flag are already set
  // when Awake looks at them.
  PrefabRegistry::Instance().Register("Effect/Explosion", [](GameObject& root) {
    auto* s = root.AddComponent<AudioSource>();
    s->SetClip(AudioClip::Load("Sound/bgm/lobby"));
    s->SetPlayOnAwake(true);
    s->SetSpatialBlend(1.0f);
  });
  GameObjectRef fx = world.Instantiate("Effect/Explosion", Vector3(3, 0, 0), IdentityRotation());
  ASSERT_TRUE(fx);
  auto* s = fx->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  // The voice is placed at the object (the back end receives the position on play).
  EXPECT_NEAR(backend->history().back().params.position.x, 3.0f, 1e-6f);
  fx->transform().SetPosition(Vector3(5, 0, 0));
  // A moved object's position reaches its voice during a step; 0.1 s is also too short for the 1 s
  // clip to end.
  Run(1);
  EXPECT_EQ(backend->voices().size(), 1u);
  EXPECT_NEAR(backend->voices().begin()->second.params.position.x, 5.0f, 1e-6f);
  fx->SetActive(false);
  Run(1);
  EXPECT_FALSE(s->isPlaying());
  fx->SetActive(true);
  s->Play();
  // The object goes at the end of the next frame, so the voice is checked after one step.
  world.Destroy(fx);
  Run(1);
  EXPECT_TRUE(backend->voices().empty());
  PrefabRegistry::Instance().Unregister("Effect/Explosion");
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileOff) {
  GameObjectRef o = world.CreateGameObject("S");
  auto* s = o->AddComponent<AudioSource>();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->SetClip(AudioClip::Load("Sound/weapon/punch_hit_1"));
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(s->clip());
  EXPECT_FALSE(s->isPlaying());
  // An empty history proves that neither call reached the back end, which isPlaying alone would
  // not show.
  EXPECT_TRUE(backend->history().empty());
}

TEST_F(AudioTest, ListenerFollowsTheMainCamera) {
  GameObjectRef cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition(Vector3(9, 10, 0));
  GameObjectRef o = world.CreateGameObject("S");
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Load("Sound/bgm/lobby"));
  s->Play();
  Run(1);
  EXPECT_EQ(backend->listenerPosition(), Vector3(9, 10, 0));
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// A long headless run plays sounds for hours; what is kept of them must not grow.
TEST(HeadlessAudio, KeepsOnlyTheMostRecentPlays) {
  HeadlessAudioBackend backend;
  auto first = Tone("first", 0.01f);
  auto later = Tone("later", 0.01f);
  backend.Play(first, VoiceParams{});
  for (std::size_t i = 0; i < HeadlessAudioBackend::kHistoryLimit + 10; ++i) {
    backend.Play(later, VoiceParams{});
    // One second ends each 0.01 s voice before the next play. With 10 plays more than the limit,
    // the oldest entries, "first" among them, have to drop out.
    backend.Update(1.0f);
  }
  EXPECT_EQ(backend.history().size(), HeadlessAudioBackend::kHistoryLimit);
  EXPECT_EQ(backend.history().front().key, "later");
  EXPECT_TRUE(backend.voices().empty());
}

}  // namespace
}  // namespace gw
