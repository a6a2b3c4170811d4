// The sound manager: options, cached and rotating sources, the catalogue keys and its
// life with the scene.

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "game_test_content.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "session/game_session.h"

namespace gw {
namespace {

// The world is declared after the session and so is destroyed before it, which keeps the lent
// session alive for as long as the world exists. Each test gets a fresh pair, so the play history
// starts empty.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::RegisterContent();
    m_pWorld = std::make_unique<World>();
    m_Session.Lend(*m_pWorld);
  }
  // The cast is unchecked: it relies on a test world running on the headless backend, whose
  // history the tests read.
  HeadlessAudioBackend& audio() { return static_cast<HeadlessAudioBackend&>(m_pWorld->audio()); }
  Account& account() { return m_Session.Data().GetAccount(); }
  // Counts over the whole history, so sounds that have already ended still count. The key must
  // match in full.
  int Plays(const std::string& key) {
    int n = 0;
    for (const auto& r : audio().history()) n += r.key == key;
    return n;
  }
  GameSession m_Session;
  std::unique_ptr<World> m_pWorld;
};

// The expected numbers show how a variant maps to fewer recordings. Tank attacks halve it with
// integer division: 7 gives 03 and 8 gives 04. Boomer attacks do the same but stop at 03, so 8
// does not become 04. Boomer and tank deaths fit a division by three: 5 gives 01 and 6 gives 02.
// SwingKey counts its files from one, so 3 gives 4.
TEST_F(Sound, CatalogueKeys) {
  struct Case {
    std::string key;
    const char* expected;
  };
  const Case cases[] = {
      {SoundManager::HowlKey(0, 6), "Sound/zombie/howl/zombie_howl_06"},
      {SoundManager::HowlKey(1, 3), "Sound/zombie/howl/female/zombie_howl_f3"},
      {SoundManager::HowlKey(3, 0), "Sound/zombie/howl/tank/tank_howl_00"},
      {SoundManager::AttackKey(1, 8), "Sound/zombie/attack/female/zombie_attack_f8"},
      {SoundManager::AttackKey(2, 0), "Sound/zombie/attack/boomer/boomer_attack_00"},
      {SoundManager::AttackKey(2, 3), "Sound/zombie/attack/boomer/boomer_attack_01"},
      {SoundManager::AttackKey(2, 4), "Sound/zombie/attack/boomer/boomer_attack_02"},
      {SoundManager::AttackKey(2, 8), "Sound/zombie/attack/boomer/boomer_attack_03"},
      {SoundManager::AttackKey(3, 1), "Sound/zombie/attack/tank/tank_attack_00"},
      {SoundManager::AttackKey(3, 7), "Sound/zombie/attack/tank/tank_attack_03"},
      {SoundManager::AttackKey(3, 8), "Sound/zombie/attack/tank/tank_attack_04"},
      {SoundManager::DeathKey(1, 3), "Sound/zombie/death/zombie_death03"},
      {SoundManager::DeathKey(0, 3), "Sound/zombie/death/zombie_death03"},
      {SoundManager::DeathKey(2, 5), "Sound/zombie/death/boomer/boomer_death01"},
      {SoundManager::DeathKey(3, 6), "Sound/zombie/death/tank/tank_death02"},
      {SoundManager::HitKey(1, 7), "Sound/zombie/hit/zombie_hit07"},
      {SoundManager::HitKey(2, 5), "Sound/zombie/hit/boomer/boomer_hit02"},
      {SoundManager::HitKey(3, 7), "Sound/zombie/hit/tank/tank_hit03"},
      {SoundManager::WeaponFireKey(2), "Sound/weapon/shot_AK"},
      {SoundManager::WeaponFireKey(6), "Sound/weapon/shot_rifle"},
      {SoundManager::WeaponReloadKey(0), "Sound/weapon/reload_pistol"},
      {SoundManager::WeaponReloadKey(4), "Sound/weapon/reload_Rifle"},
      {SoundManager::SwingKey(3), "Sound/weapon/punch_swing_4"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

// All three calls go through one manager with the option off, so the difference in the counts
// comes from the methods themselves: only the pickup obeys the option.
TEST_F(Sound, SoundOptionSilencesEffectsButNotVoicesOrGuns) {
  account().m_bSoundOption = false;
  SoundManager* s = SoundManager::Of(*m_pWorld);
  s->PlayAudioItemPickup();
  s->PlayZombieHowlSound(MONSTER_SOUND::e_MALE, 2);
  s->PlayWeaponFireSound(0);
  EXPECT_EQ(Plays("Sound/ingame/itempickup"), 0);
  EXPECT_EQ(Plays("Sound/zombie/howl/zombie_howl_02"), 1);
  EXPECT_EQ(Plays("Sound/weapon/shot_pistol"), 1);
}

TEST_F(Sound, MusicOptionSilencesOnlyMusic) {
  account().m_bMusicOption = false;
  SoundManager* s = SoundManager::Of(*m_pWorld);
  auto clip = s->LoadAudioClip("Music/bgm_day_01");
  // The same clip is refused here and accepted two lines down, so the option is tied to the method
  // used and not to the clip or its "Music/" key.
  EXPECT_EQ(s->PlayAudioClipBGM(clip, 1.0f), nullptr);
  AudioSource* loop = s->PlayAudioClip(clip, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->loop());
  EXPECT_TRUE(loop->isPlaying());
  // This one counts as music although its key lies under "Sound/".
  s->PlayDayOverBG();
  EXPECT_EQ(Plays("Sound/ingame/MobRules"), 0);
}

TEST_F(Sound, SixthShotRestartsTheFirstSource) {
  SoundManager* s = SoundManager::Of(*m_pWorld);
  // Five shots go once round the weapon's sources, which brings the fire index back to 0. The
  // sixth shot then takes slot 0 again and moves the index to 1.
  for (int i = 0; i < 5; ++i) s->PlayWeaponFireSound(3);
  AudioSource* first = s->m_asWeaponFire[3][0];
  ASSERT_NE(first, nullptr);
  const std::size_t sources = s->gameObject().GetComponents<AudioSource>().size();
  EXPECT_EQ(s->m_nFireIndex, 0);
  s->PlayWeaponFireSound(3);
  // The same pointer and an unchanged component count together show that the source was restarted
  // and not replaced. The history still records six plays, since a restart counts as one.
  EXPECT_EQ(s->m_asWeaponFire[3][0], first);
  EXPECT_EQ(s->gameObject().GetComponents<AudioSource>().size(), sources);
  EXPECT_EQ(Plays("Sound/weapon/shot_M4"), 6);
  s->PlayWeaponFireSound(-1);  // no weapon: nothing
  s->PlayWeaponFireSound(7);
  // Still 1 after the calls with -1 and 7: an index outside the weapons must not use up a slot.
  EXPECT_EQ(s->m_nFireIndex, 1);
}

TEST_F(Sound, LongAlarmPlaysOnceUnlooped) {
  SoundManager::Of(*m_pWorld)->PlayAlarmSound(true, true);
  // An assertion that stops the test, because the lines below read element 0.
  ASSERT_EQ(audio().history().size(), 1u);
  EXPECT_EQ(audio().history()[0].key, "Sound/ingame/car_alarm");
  EXPECT_FALSE(audio().history()[0].params.loop);
  EXPECT_FLOAT_EQ(audio().history()[0].params.spatialBlend, 0.5f);
}

TEST_F(Sound, UnknownClipIsSilent) {
  SoundManager* s = SoundManager::Of(*m_pWorld);
  // The key lies outside the folders the test provider answers for, so the clip is null.
  // PlayAudioClip has to accept that null and start nothing.
  auto clip = s->LoadAudioClip("Nowhere/missing");
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(s->PlayAudioClip(clip, false), nullptr);
  EXPECT_TRUE(audio().history().empty());
}

TEST_F(Sound, FinishedOneShotsAreReused) {
  SoundManager* s = SoundManager::Of(*m_pWorld);
  s->PlayAudioItemDrop();
  // Counted after the first drop, so the number already includes the source that plays it.
  const std::size_t sources = s->gameObject().GetComponents<AudioSource>().size();
  s->PlayAudioItemDrop();  // the first still plays: a second source
  EXPECT_EQ(s->gameObject().GetComponents<AudioSource>().size(), sources + 1);
  // 30 steps of 1/60 s make 0.5 s, well past the 0.1 s of a test clip.
  for (int i = 0; i < 30; ++i) m_pWorld->Step(1.0f / 60.0f);  // both clips are over
  s->PlayAudioItemDrop();
  // Two drops in a row need two sources at once, so this checks that both finished ones are taken
  // again, not just the first.
  s->PlayAudioItemDrop();
  EXPECT_EQ(s->gameObject().GetComponents<AudioSource>().size(), sources + 1);
  EXPECT_EQ(Plays("Sound/ingame/itemdrop"), 4);
}

TEST_F(Sound, ANewSceneGetsANewManager) {
  SoundManager* first = SoundManager::Of(*m_pWorld);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "SoundManager");
  EXPECT_EQ(SoundManager::Of(*m_pWorld), first);
  // Loading the scene destroys the manager's object, so the pointer in first must not be used from
  // here on. Find has to return null before the next Of call, which creates a manager on demand.
  ASSERT_TRUE(m_pWorld->LoadSceneNow("Lobby"));
  EXPECT_EQ(m_pWorld->Find("SoundManager"), nullptr);
  SoundManager* second = SoundManager::Of(*m_pWorld);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(m_pWorld->Find("SoundManager"));
  second->PlayZombieDeathSound(MONSTER_SOUND::e_FEMALE, 3);
  // The female voice shares this key with the male one. The history belongs to the world's
  // backend, so it can be read after the scene change.
  EXPECT_EQ(Plays("Sound/zombie/death/zombie_death03"), 1);
}

// Each world plays on a manager of its own, with the options of the account lent to it,
// whichever world was made last.
TEST_F(Sound, EachWorldHasItsOwnManager) {
  // Declared before the other world so that it is destroyed after it, as in the fixture.
  GameSession quiet;
  quiet.Data().GetAccount().m_bSoundOption = false;
  World other;
  quiet.Lend(other);
  SoundManager* mine = SoundManager::Of(*m_pWorld);
  SoundManager* theirs = SoundManager::Of(other);
  ASSERT_NE(mine, theirs);
  EXPECT_EQ(&theirs->world(), &other);
  // Asked again after the second manager exists, to show that the newer one did not take the first
  // one's place.
  EXPECT_EQ(SoundManager::Of(*m_pWorld), mine);
  theirs->PlayAudioItemDrop();
  EXPECT_TRUE(static_cast<HeadlessAudioBackend&>(other.audio()).history().empty()) << "its account has the sound off";
  // Checked before this world plays anything: a sound sent to the wrong world would show up here.
  EXPECT_EQ(Plays("Sound/ingame/itemdrop"), 0);
  mine->PlayAudioItemDrop();
  EXPECT_EQ(Plays("Sound/ingame/itemdrop"), 1);
}

}  // namespace
}  // namespace gw
