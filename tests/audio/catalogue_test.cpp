// Every clip the game plays exists, decodes, and is mixed as its family asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "audio/clip_library.h"
#include "audio/loudness.h"
#include "audio/sound_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace gw::audio {
namespace {

// Loudness (LUFS) and length (s) each family is made to; docs/audio.md explains them.
struct FamilyRule {
  // Integrated loudness to aim for. The mix test accepts 1.5 to either side, so music at -18 may
  // measure from -19.5 to -16.5.
  double lufs;
  // Both bounds are inclusive and are held against the length worked out from the catalogue's
  // frames and sample rate.
  double minSeconds, maxSeconds;
};
// Looked up by the exact family name in the catalogue. A family used there but absent here fails
// both catalogue tests, so a new one needs its row in this table first.
const std::map<std::string, FamilyRule> kFamilies = {
    {"music", {-18, 60, 200}},     {"jingle", {-17, 3, 12}},   {"ambience", {-30, 10, 40}},
    {"weapon", {-16, 0.2, 2}},     {"explosion", {-15, 1, 4}}, {"impact", {-18, 0.1, 1.2}},
    {"foley", {-23, 0.15, 2}},     {"zombie", {-19, 0.15, 3.5}}, {"voice", {-19, 0.15, 2}},
    {"world", {-21, 0.3, 8}},      {"bell", {-18, 3, 10}},     {"ui", {-20, 0.1, 3}},
};

// The keys the game asks for, from the sound manager's own tables and the screens
// and actors that load their own clips.
std::set<std::string> GameKeys() {
  // Written out by hand, so a clip the game starts to ask for by a literal name is checked only
  // once it is added here. Being a set, it absorbs a key that the loops below produce again.
  std::set<std::string> keys = {
      "Sound/miss_hit1", "Sound/miss_hit2", "Sound/miss_hit3", "Sound/ingame/itemdrop",
      "Sound/ingame/itemdrop_weapon", "Sound/ingame/itempickup", "Sound/ingame/itemdestory",
      "Sound/ingame/car_alarm", "Sound/ingame/car_alarm_chirp", "Sound/ingame/churchbell_begin",
      "Sound/ingame/MobRules", "Sound/zombie/zombie_eating", "Sound/weapon/bomb_beep", "Sound/weapon/bomb_explode",
      "Music/bgm_day_01", "Music/bgm_day_02", "Music/bgm_night_01", "Music/bgm_night_02", "Music/bgm_title",
      "Music/bgm_ending", "Sound/ui/result_success", "Sound/ui/result_fail", "Sound/player/heartbeat",
      "Ambiance/MythicHowl", "Ambiance/Ambiance_airport", "Sound/company/logochange", "Sound/plane_fly_new",
      "Sound/plane_engine"};
  // Each of the four t values gives 7 + 9 + 9 + 8 = 33 keys, so 132 inserts in all. The bounds
  // must follow the ranges the sound manager draws from, or clips beyond them go unchecked.
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 7; ++i) keys.insert(SoundManager::HowlKey(t, i));
    for (int i = 0; i < 9; ++i) keys.insert(SoundManager::AttackKey(t, i));
    for (int i = 0; i < 9; ++i) keys.insert(SoundManager::DeathKey(t, i));
    for (int i = 0; i < 8; ++i) keys.insert(SoundManager::HitKey(t, i));
  }
  for (int i = 0; i < 7; ++i) {
    keys.insert(SoundManager::WeaponFireKey(i));
    keys.insert(SoundManager::WeaponReloadKey(i));
    keys.insert("Ambiance/Ambiance_0" + std::to_string(i));
  }
  // Numbering differs by kind: punch hits start at 1 and the players' clips at 0, so i = 0 gives
  // punch_hit_1 but man_hit_00.
  for (int i = 0; i < 4; ++i) {
    keys.insert(SoundManager::SwingKey(i));
    keys.insert("Sound/weapon/punch_hit_" + std::to_string(i + 1));
    for (const char* who : {"man", "girl", "boy1", "boy2"}) {
      const std::string base = std::string("Sound/player/") + who + "/" + who;
      keys.insert(base + "_hit_0" + std::to_string(i));
      keys.insert(base + "_death_0" + std::to_string(i));
    }
  }
  return keys;
}

// Reads the catalogue's text alone and opens no audio. It looks one way only: an entry that no
// game key asks for passes here.
TEST(ClipCatalogue, EveryGameKeyHasAClipOfAKnownFamily) {
  const auto entries = ReadCatalogue(AudioDirectory() / "catalogue.tsv");
  std::map<std::string, std::string> family;
  for (const auto& e : entries) family[e.key] = e.family;
  for (const std::string& key : GameKeys()) {
    // Must stay an assertion that ends the test, because family[key] on the next line would
    // quietly add an empty family for a missing key.
    ASSERT_TRUE(family.count(key)) << key << " has no clip";
    EXPECT_TRUE(kFamilies.count(family[key])) << key << ": family " << family[key];
  }
}

// Walks the catalogue instead of GameKeys, so clips the game never asks for are held to the same
// rules.
TEST(ClipCatalogue, EveryClipDecodesAndIsMixedToItsFamily) {
  const auto dir = AudioDirectory();
  const auto entries = ReadCatalogue(dir / "catalogue.tsv");
  // Without a floor, an empty or cut-off catalogue would leave the loop little or nothing to check
  // and the test would pass.
  ASSERT_GT(entries.size(), 150u);
  std::map<std::size_t, std::pair<std::string, std::string>> signals;  // PCM hash -> key, family
  for (const auto& e : entries) {
    SCOPED_TRACE(e.key);
    const DecodedPcm pcm = DecodeOggVorbis(dir / (e.key + ".ogg"));
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.channels, e.channels);
    EXPECT_EQ(pcm.sampleRate, e.sampleRate);
    // Samples of all channels lie in one array, so 88200 samples in stereo are 44100 frames.
    EXPECT_EQ(pcm.samples.size() / static_cast<std::size_t>(pcm.channels), e.frames);
    const auto rule = kFamilies.find(e.family);
    // Ends the test on an unknown family, since rule is dereferenced for every limit below.
    ASSERT_NE(rule, kFamilies.end());
    const double seconds = static_cast<double>(e.frames) / e.sampleRate;
    EXPECT_GE(seconds, rule->second.minSeconds);
    EXPECT_LE(seconds, rule->second.maxSeconds);
    const Levels lv = Measure(pcm.samples, pcm.channels, pcm.sampleRate);
    EXPECT_GT(lv.rmsDbfs, -60.0) << "silent";
    EXPECT_LT(lv.peakDbfs, -0.1) << "clips";
    EXPECT_NEAR(lv.integratedLufs, rule->second.lufs, 1.5);
    // No clip is another one under a second name.
    std::size_t h = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(pcm.samples.data()), pcm.samples.size() * 2));
    // When the hash is already there, emplace changes nothing and returns the earlier entry, which
    // lets the message name the clip that came first.
    auto [it, fresh] = signals.emplace(h, std::make_pair(e.key, e.family));
    EXPECT_TRUE(fresh) << "same signal as " << it->second.first << " (" << it->second.second << ")";
  }
}

TEST(ClipCatalogue, MalformedLinesAreSkippedAndUnknownFilesGiveSilence) {
  const auto file = std::filesystem::temp_directory_path() / "gw_catalogue_test.tsv";
  {
    // The inner block closes the stream, so the text is on disk before ReadCatalogue opens the
    // file.
    std::ofstream out(file);
    // Of the five lines only Sound/a survives: the others are a comment, a line without tabs, a
    // sample rate of 0 and a channel count of 3.
    out << "# comment\nSound/a\tui\t44100\t1\t100\nbroken line\nSound/b\tui\t0\t1\t100\nSound/c\tui\t44100\t3\t9\n";
  }
  const auto entries = ReadCatalogue(file);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "Sound/a");
  const auto clip = MakeFileClip(entries[0], std::filesystem::temp_directory_path() / "no such folder");
  // The length comes from the entry, 100 frames at 44100 Hz or about 2.3 ms, so it is known even
  // though the file is not there.
  EXPECT_NEAR(clip->length(), 100.0 / 44100.0, 1e-6);
  EXPECT_TRUE(clip->Pcm().empty());  // the file is missing: silent, nothing else
  std::filesystem::remove(file);
  // A catalogue that cannot be opened gives an empty list and no exception.
  EXPECT_TRUE(ReadCatalogue(file).empty());
}

// The headless game knows every clip's length but decodes none.
TEST(ClipCatalogue, PlayingHeadlessDecodesNothing) {
  // Fills the registry that Find searches below, so it has to come first.
  RegisterClipLibrary();
  HeadlessAudioBackend backend;
  auto clip = AudioClipRegistry::Instance().Find("Music/bgm_day_01");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length(), 60.0f);
  VoiceParams p;
  const VoiceId v = backend.Play(clip, p);
  backend.Update(1.0f);
  EXPECT_TRUE(backend.IsPlaying(v));
  // Asked after Play and Update, so that it covers starting and advancing the voice as well as
  // reading the length.
  EXPECT_FALSE(clip->decoded());
  EXPECT_EQ(AudioClipRegistry::Instance().Find("Music/none"), nullptr);
}

}  // namespace
}  // namespace gw::audio
