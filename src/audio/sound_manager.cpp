/*
 * Plays the game's sounds through AudioSource components on one host object per world, which Of
 * finds or creates. Clips are looked up by key: the monster and weapon tables are static and
 * shared by all managers, while the common clips belong to the instance. Playback takes two paths:
 * NewSource recycles finished one-shot sources for general clips, and PlayCached keeps a source
 * for a table cell and replays it. The two share the host's components, so NewSource must
 * recognise and leave alone the sources that PlayCached owns.
 */
#include "audio/sound_manager.h"

#include <cstdio>

#include "data/data_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/random/random.h"

namespace gw {


// The first index is the monster type, the second the variant. LoadTables repeats these sizes as
// literals in its loops, so both must change together. The cells are empty until Of has created a
// manager.
std::array<std::array<SoundManager::Clip, 7>, 4> SoundManager::m_acMonsterHowl{};
std::array<std::array<SoundManager::Clip, 9>, 4> SoundManager::m_acMonsterAttack{};
std::array<std::array<SoundManager::Clip, 9>, 4> SoundManager::m_acMonsterDeath{};
std::array<std::array<SoundManager::Clip, 8>, 4> SoundManager::m_acMonsterHit{};
std::array<SoundManager::Clip, 7> SoundManager::m_acWeaponFire{};
std::array<SoundManager::Clip, 7> SoundManager::m_acWeaponReload{};
std::array<SoundManager::Clip, 4> SoundManager::m_acSwing{};

namespace {

constexpr float kSpatialBlend = 0.5f;

// Pads to at least two digits, as the file names need: 3 becomes "03", while 100 stays "100".
std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Several variants share one file: the table gives the file number of each variant.
int Bucket(int nIndex, std::initializer_list<int> firstOfEach) {
  int file = -1;
  for (int first : firstOfEach) {
    if (nIndex >= first) ++file;
  }
  return file < 0 ? 0 : file;
}

// Takes its limits from the table, and null means that the type or variant is out of range. A
// pointer that is not null may still lead to an empty clip.
template <class Table>
const SoundManager::Clip* Cell(const Table& table, MONSTER_SOUND eType, int nIndex) {
  const int row = static_cast<int>(eType);
  if (row < 0 || row >= static_cast<int>(table.size())) return nullptr;
  if (nIndex < 0 || nIndex >= static_cast<int>(table[0].size())) return nullptr;
  return &table[row][nIndex];
}

}  // namespace

// Type 1 numbers its files without padding, so variant 3 ends in "f3" there and in "_03" for the
// others. Any type outside 0 to 2 falls to the tank, here and in the three functions below.
std::string SoundManager::HowlKey(int nType, int nIndex) {
  switch (nType) {
    case 0: return "Sound/zombie/howl/zombie_howl_" + TwoDigits(nIndex);
    case 1: return "Sound/zombie/howl/female/zombie_howl_f" + std::to_string(nIndex);
    case 2: return "Sound/zombie/howl/boomer/boomer_howl_" + TwoDigits(nIndex);
    default: return "Sound/zombie/howl/tank/tank_howl_" + TwoDigits(nIndex);
  }
}

std::string SoundManager::AttackKey(int nType, int nIndex) {
  switch (nType) {
    case 0: return "Sound/zombie/attack/zombie_attack_" + TwoDigits(nIndex);
    case 1: return "Sound/zombie/attack/female/zombie_attack_f" + std::to_string(nIndex);
    case 2: return "Sound/zombie/attack/boomer/boomer_attack_" + TwoDigits(Bucket(nIndex, {0, 1, 4, 7}));
    // Nine variants share five files: variant 5 gives tank_attack_02, and variant 8 alone gives
    // tank_attack_04.
    default: return "Sound/zombie/attack/tank/tank_attack_" + TwoDigits(Bucket(nIndex, {0, 2, 4, 6, 8}));
  }
}

// Types 0 and 1 share one set of files. The other two map nine variants to three files, so variant
// 5 of type 2 gives boomer_death01.
std::string SoundManager::DeathKey(int nType, int nIndex) {
  switch (nType) {
    case 0:
    case 1: return "Sound/zombie/death/zombie_death" + TwoDigits(nIndex);
    case 2: return "Sound/zombie/death/boomer/boomer_death" + TwoDigits(Bucket(nIndex, {0, 3, 6}));
    default: return "Sound/zombie/death/tank/tank_death" + TwoDigits(Bucket(nIndex, {0, 3, 6}));
  }
}

std::string SoundManager::HitKey(int nType, int nIndex) {
  switch (nType) {
    case 0:
    case 1: return "Sound/zombie/hit/zombie_hit" + TwoDigits(nIndex);
    // Integer division pairs the variants: 0 and 1 give file 00, 6 and 7 give file 03.
    case 2: return "Sound/zombie/hit/boomer/boomer_hit" + TwoDigits(nIndex / 2);
    default: return "Sound/zombie/hit/tank/tank_hit" + TwoDigits(nIndex / 2);
  }
}

// Types 5 and 6 fire with the same sound, although they have separate cells in the clip table.
const char* SoundManager::WeaponFireKey(int nType) {
  static const char* const keys[7] = {"Sound/weapon/shot_pistol", "Sound/weapon/shot_shotgun", "Sound/weapon/shot_AK",
                                      "Sound/weapon/shot_M4",     "Sound/weapon/shot_uzi",     "Sound/weapon/shot_rifle",
                                      "Sound/weapon/shot_rifle"};
  return (nType >= 0 && nType < 7) ? keys[nType] : "";
}

const char* SoundManager::WeaponReloadKey(int nType) {
  if (nType == 0) return "Sound/weapon/reload_pistol";
  if (nType == 1) return "Sound/weapon/reload_shotgun";
  return (nType >= 2 && nType < 7) ? "Sound/weapon/reload_Rifle" : "";
}

// Indices start at 0 but the files at 1, so index 3 gives punch_swing_4.
std::string SoundManager::SwingKey(int nIndex) { return "Sound/weapon/punch_swing_" + std::to_string(nIndex + 1); }

SoundManager* SoundManager::Of(World& world) {
  // The manager belongs to one scene of its world; one being destroyed with its scene is stale.
  if (SoundManager* live = world.services().Find<SoundManager>(); live != nullptr && !live->gameObject().isDestroying()) {
    return live;
  }
  GameObjectRef host = world.CreateGameObject("SoundManager");
  host->transform().SetPosition(Vec3::zero);
  SoundManager* manager = host->AddComponent<SoundManager>();
  // Without this registration the next call of Of would not find the manager and would create
  // another one.
  world.services().Provide(*manager);
  // Runs for each manager created, refilling the shared tables before the caller can play from
  // them.
  LoadTables();
  return manager;
}

// Needs the clip registry alone, so it does not depend on the host object or the world at this
// point.
SoundManager::SoundManager() { LoadCommonClips(); }

SoundManager::~SoundManager() = default;

// Every way out of a world (its scene ending, the world itself going) passes here first.
void SoundManager::OnDestroy() { world().services().Withdraw(this); }

void SoundManager::LoadCommonClips() {
  m_acMissHit[0] = LoadAudioClip("Sound/miss_hit1");
  m_acMissHit[1] = LoadAudioClip("Sound/miss_hit2");
  m_acMissHit[2] = LoadAudioClip("Sound/miss_hit3");
  m_acItemDrop = LoadAudioClip("Sound/ingame/itemdrop");
  m_acItemDropWeapon = LoadAudioClip("Sound/ingame/itemdrop_weapon");
  m_acItemPickup = LoadAudioClip("Sound/ingame/itempickup");
  // The spelling "itemdestory" is part of the key; changing it here alone would ask for a
  // different clip.
  m_acItemDestory = LoadAudioClip("Sound/ingame/itemdestory");
  m_acVehiclesAlarm = LoadAudioClip("Sound/ingame/car_alarm");
  m_acVehiclesAlarm_chirp = LoadAudioClip("Sound/ingame/car_alarm_chirp");
  m_acDayOver = LoadAudioClip("Sound/ingame/churchbell_begin");
  m_acDayOverBG = LoadAudioClip("Sound/ingame/MobRules");
}

void SoundManager::LoadTables() {
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 7; ++i) m_acMonsterHowl[t][i] = AudioClipRegistry::Instance().Find(HowlKey(t, i));
    for (int i = 0; i < 9; ++i) m_acMonsterAttack[t][i] = AudioClipRegistry::Instance().Find(AttackKey(t, i));
    for (int i = 0; i < 9; ++i) m_acMonsterDeath[t][i] = AudioClipRegistry::Instance().Find(DeathKey(t, i));
    for (int i = 0; i < 8; ++i) m_acMonsterHit[t][i] = AudioClipRegistry::Instance().Find(HitKey(t, i));
  }
  for (int i = 0; i < 7; ++i) {
    m_acWeaponFire[i] = AudioClipRegistry::Instance().Find(WeaponFireKey(i));
    m_acWeaponReload[i] = AudioClipRegistry::Instance().Find(WeaponReloadKey(i));
  }
  for (int i = 0; i < 4; ++i) m_acSwing[i] = AudioClipRegistry::Instance().Find(SwingKey(i));
}

SoundManager::Clip SoundManager::LoadAudioClip(std::string_view strAudio) {
  // A missing resource is an empty clip: playing it stays silent.
  return AudioClipRegistry::Instance().Find(strAudio);
}

// Without a data manager (engine tests) the switches read as the account's defaults: on.
bool SoundManager::SoundOn() const {
  const DataManager* data = world().services().Find<DataManager>();
  return data == nullptr || data->GetAccount().m_bSoundOption;
}
bool SoundManager::MusicOn() const {
  const DataManager* data = world().services().Find<DataManager>();
  return data == nullptr || data->GetAccount().m_bMusicOption;
}

// Starts the clip at once and returns its source, or null for an empty clip. The pointer to a
// one-shot is good for that one play: when it has finished, a later call may give the same source
// another clip.
AudioSource* SoundManager::NewSource(const Clip& clip, bool bLoop, float fVolume) {
  if (!clip) return nullptr;
  // Finished one-shots are taken again rather than piling up sources on the object.
  AudioSource* source = nullptr;
  for (AudioSource* s : gameObject().GetComponents<AudioSource>()) {
    // Looping sources are passed over even when stopped, since whoever started one may still hold
    // it. The day-over source and the cached ones are kept for their owners, who will play them
    // again.
    if (s->clip() && !s->loop() && !s->isPlaying() && s != m_asDayOverBG && !IsCachedSource(s)) {
      source = s;
      break;
    }
  }
  if (source == nullptr) source = gameObject().AddComponent<AudioSource>();
  // Everything is set anew because a recycled source still carries the values of its last use,
  // such as the half volume of a button click.
  source->SetPlayOnAwake(false);
  source->SetSpatialBlend(kSpatialBlend);
  source->SetClip(clip);
  source->SetLoop(bLoop);
  source->SetVolume(fVolume);
  source->Play();
  return source;
}

// Every array filled through PlayCached must be searched here. If one were left out, NewSource
// could take its source and change the clip, and as PlayCached sets the clip just once, that cell
// would play the wrong sound from then on.
bool SoundManager::IsCachedSource(const AudioSource* s) const {
  auto in = [s](const auto& grid) {
    for (const auto& row : grid) {
      for (const AudioSource* c : row) {
        if (c == s) return true;
      }
    }
    return false;
  };
  if (in(m_asMonsterHowl) || in(m_asMonsterAttack) || in(m_asMonsterHit) || in(m_asMonsterDeath) ||
      in(m_asWeaponFire)) {
    return true;
  }
  for (const AudioSource* c : m_asWeaponReload) {
    if (c == s) return true;
  }
  for (const AudioSource* c : m_asSwing) {
    if (c == s) return true;
  }
  return false;
}

AudioSource* SoundManager::PlayAudioClip(const Clip& clip, bool bLoop) {
  return SoundOn() ? NewSource(clip, bLoop, 1.0f) : nullptr;
}

AudioSource* SoundManager::PlayDefaultSound(const Clip& clip, bool bLoop) { return PlayAudioClip(clip, bLoop); }

AudioSource* SoundManager::PlayAudioClip(const Clip& clip, float fVolume, bool bLoop) {
  return SoundOn() ? NewSource(clip, bLoop, fVolume) : nullptr;
}

// Swapping the last two arguments selects the overload that takes the float first; passed on in
// the same order, the call would recurse without end.
AudioSource* SoundManager::PlayAudioClip(const Clip& clip, bool bLoop, float fVolume) {
  return PlayAudioClip(clip, fVolume, bLoop);
}

AudioSource* SoundManager::PlayAudioClip(const Clip& clip, bool bLoop, bool bAwake, float fPanLevel, float fVolume) {
  AudioSource* source = SoundOn() ? NewSource(clip, bLoop, fVolume) : nullptr;
  if (source != nullptr) {
    // These come after NewSource because it writes its own defaults for both. The clip has already
    // been started by then, whatever bAwake says.
    source->SetPlayOnAwake(bAwake);
    source->SetSpatialBlend(fPanLevel);
  }
  return source;
}

// Follows the music switch instead of the sound switch. NewSource does not recycle loops, so the
// caller needs the returned pointer to stop this one.
AudioSource* SoundManager::PlayAudioClipBGM(const Clip& clip, float fVolume) {
  return MusicOn() ? NewSource(clip, true, fVolume) : nullptr;
}

void SoundManager::PlayDayOverBG() {
  if (!MusicOn() || !m_acDayOverBG) return;
  // Gets a source of its own, held in a member, so that StopDayOverBG can reach it without a
  // pointer from the caller.
  m_asDayOverBG = gameObject().AddComponent<AudioSource>();
  m_asDayOverBG->SetPlayOnAwake(false);
  m_asDayOverBG->SetSpatialBlend(kSpatialBlend);
  m_asDayOverBG->SetClip(m_acDayOverBG);
  m_asDayOverBG->SetLoop(true);
  m_asDayOverBG->Play();
}

void SoundManager::StopDayOverBG() {
  // The pointer is kept after the stop, so NewSource goes on leaving this source alone.
  if (m_asDayOverBG != nullptr) m_asDayOverBG->Stop();
}

void SoundManager::PlayDayOverSound() { PlayDefaultSound(m_acDayOver, false); }

// The loop argument is ignored: both alarms play once.
void SoundManager::PlayAlarmSound(bool bLongAlarm, bool /*bLoop*/) {
  PlayAudioClip(bLongAlarm ? m_acVehiclesAlarm : m_acVehiclesAlarm_chirp, false);
}

void SoundManager::PlayAudioMissHit() {
  if (!SoundOn()) return;
  const int a = Random::Int(0, 3);
  // There are three clips, so the test guards the index; a draw of 3 means a miss without a sound.
  if (a <= 2) PlayDefaultSound(m_acMissHit[a], false);
}

void SoundManager::PlayAudioItemDrop() { PlayAudioClip(m_acItemDrop, false); }
void SoundManager::PlayAudioItemDropWeapon() { PlayAudioClip(m_acItemDropWeapon, false); }
void SoundManager::PlayAudioItemPickup() { PlayAudioClip(m_acItemPickup, false); }
void SoundManager::PlayAudioItemDestroy() { PlayAudioClip(m_acItemDestory, false); }
void SoundManager::PlayResultSound(bool bSuccess) { PlayAudioClip(m_acResult[bSuccess ? 0 : 1], false); }

const char* SoundManager::CueKey(SoundCue cue, int nVariant) {
  static const char* const steps[4] = {"Sound/player/footstep_00", "Sound/player/footstep_01",
                                       "Sound/player/footstep_02", "Sound/player/footstep_03"};
  switch (cue) {
    case SoundCue::Button: return "Sound/ui/button";
    case SoundCue::Popup: return "Sound/ui/popup";
    case SoundCue::LevelUp: return "Sound/ui/levelup";
    case SoundCue::Star: return "Sound/ui/star";
    case SoundCue::Reward: return "Sound/ui/reward";
    case SoundCue::Coin: return "Sound/ingame/coin";
    case SoundCue::Cash: return "Sound/ingame/cash";
    // The double modulo keeps negative variants in range: -1 % 4 is -1, plus 4 is 3, so step 3 is
    // chosen. Variant 5 gives step 1.
    case SoundCue::Footstep: return steps[((nVariant % 4) + 4) % 4];
    case SoundCue::EmptyClick: return "Sound/weapon/empty_click";
    case SoundCue::WeaponChange: return "Sound/weapon/change";
  }
  return "";
}

void SoundManager::PlayCue(SoundCue cue) {
  if (!SoundOn()) return;
  // The counter moves on for footsteps alone, so other cues played in between do not disturb the
  // cycle of four steps.
  const int variant = cue == SoundCue::Footstep ? m_nStep++ : 0;
  // Clicks come often and are heard under the music, 6 dB below the other cues.
  const float volume = cue == SoundCue::Button ? 0.5f : 1.0f;
  PlayAudioClip(LoadAudioClip(CueKey(cue, variant)), volume, false);
}

// m_fStepTime is the time left until the next step. Standing still sets it to 0, so the first
// moving call sounds a step at once.
void SoundManager::StepFootsteps(float fDeltaTime, bool bMoving) {
  if (!bMoving) {
    m_fStepTime = 0.0f;
    return;
  }
  if (m_fStepTime <= 0.0f) {
    PlayCue(SoundCue::Footstep);
    // Adding the interval instead of assigning it keeps the overshoot: from -0.02 the next wait is
    // 0.02 shorter, so the pace does not drift with the frame rate. One call plays at most one
    // step, even after a long frame.
    m_fStepTime += kStepInterval;
  }
  m_fStepTime -= fDeltaTime;
}

// The cell is passed by reference, so the source made on first use is stored in the caller's array
// and found again next time. The clip argument matters on that first use alone; later calls replay
// what the source already holds.
void SoundManager::PlayCached(AudioSource*& cell, const Clip& clip) {
  if (cell == nullptr) {
    cell = gameObject().AddComponent<AudioSource>();
    cell->SetLoop(false);
    cell->SetPlayOnAwake(false);
    cell->SetClip(clip);
    cell->SetSpatialBlend(kSpatialBlend);
  }
  cell->Play();
}

// Cell checks both indices before they are used on the source array, so that array must be at
// least as large as the clip table. The attack, death and hit versions rely on the same rule.
void SoundManager::PlayZombieHowlSound(MONSTER_SOUND eType, int nIndex) {
  if (const Clip* c = Cell(m_acMonsterHowl, eType, nIndex)) {
    PlayCached(m_asMonsterHowl[static_cast<int>(eType)][nIndex], *c);
  }
}

void SoundManager::PlayZombieAttackSound(MONSTER_SOUND eType, int nIndex) {
  if (const Clip* c = Cell(m_acMonsterAttack, eType, nIndex)) {
    PlayCached(m_asMonsterAttack[static_cast<int>(eType)][nIndex], *c);
  }
}

void SoundManager::PlayZombieDeathSound(MONSTER_SOUND eType, int nIndex) {
  if (const Clip* c = Cell(m_acMonsterDeath, eType, nIndex)) {
    PlayCached(m_asMonsterDeath[static_cast<int>(eType)][nIndex], *c);
  }
}

// Hits have eight variants, so index 8, which is valid for attacks and deaths, plays nothing here.
void SoundManager::PlayZombieHitSound(MONSTER_SOUND eType, int nIndex) {
  if (const Clip* c = Cell(m_acMonsterHit, eType, nIndex)) {
    PlayCached(m_asMonsterHit[static_cast<int>(eType)][nIndex], *c);
  }
}

void SoundManager::PlayWeaponFireSound(int nType) {
  // Weapon type - 1 of "no weapon" is -1: nothing to play.
  if (nType < 0 || nType >= 7) return;
  // Rapid shots take turns on five sources per weapon, so a new shot need not cut off the one
  // before; the sixth returns to the first slot.
  PlayCached(m_asWeaponFire[nType][m_nFireIndex], m_acWeaponFire[nType]);
  // One counter serves all weapons: after two pistol shots in slots 0 and 1, a shotgun starts in
  // slot 2. The 5 must not exceed the number of slots per weapon in m_asWeaponFire.
  m_nFireIndex = (m_nFireIndex + 1) % 5;
}

void SoundManager::PlayWeaponReloadSound(int nType) {
  if (nType < 0 || nType >= 7) return;
  // Reloads have a single source per weapon and do not rotate as shots do.
  PlayCached(m_asWeaponReload[nType], m_acWeaponReload[nType]);
}

// Here nType is the number of the swing variant, 0 to 3, and not a weapon type as in the two
// functions above.
void SoundManager::PlayWeaponSwingSound(int nType) {
  if (nType < 0 || nType >= 4) return;
  PlayCached(m_asSwing[nType], m_acSwing[nType]);
}

}  // namespace gw
