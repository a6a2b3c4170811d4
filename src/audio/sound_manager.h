#pragma once

// The one sound player of a scene: loads clips by resource key, keeps the catalogue of
// zombie voices and weapon sounds, and plays everything on audio sources of its own
// object ("SoundManager", at the world origin). It lives with its scene; the first use
// in the next scene makes a new one.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums.h"
#include "platform/core/component.h"

namespace gw {

// Interface and feel sounds: presentation only, heard on the effects switch.
enum class SoundCue { Button, Popup, LevelUp, Star, Reward, Coin, Cash, Footstep, EmptyClick, WeaponChange };

struct AudioClip;
class AudioSource;

class SoundManager : public Behaviour {
 public:
  using Clip = std::shared_ptr<const AudioClip>;

  // The live manager of this world, made on first use (never nullptr).
  static SoundManager* Of(World& world);

  SoundManager();
  ~SoundManager() override;
  void OnDestroy() override;

  // The clip of a key, or none when there is no audio resource of that key.
  Clip LoadAudioClip(std::string_view strAudio);

  // One-shot and looping plays on a new source of their own. Each returns the source
  // (nullptr when the option forbids the play or the clip is none).
  AudioSource* PlayAudioClip(const Clip& clip, bool bLoop);
  AudioSource* PlayDefaultSound(const Clip& clip, bool bLoop);
  AudioSource* PlayAudioClip(const Clip& clip, float fVolume, bool bLoop);
  AudioSource* PlayAudioClip(const Clip& clip, bool bLoop, float fVolume);
  AudioSource* PlayAudioClip(const Clip& clip, bool bLoop, bool bAwake, float fPanLevel, float fVolume);
  AudioSource* PlayAudioClipBGM(const Clip& clip, float fVolume);
  void PlayDayOverBG();
  void StopDayOverBG();
  void PlayDayOverSound();
  void PlayAlarmSound(bool bLongAlarm, bool bLoop);
  void PlayAudioMissHit();
  void PlayAudioItemDrop();
  void PlayAudioItemDropWeapon();
  void PlayAudioItemPickup();
  void PlayAudioItemDestroy();
  void PlayResultSound(bool bSuccess);

  // The feel sounds. Footsteps follow the walk: one every kStepInterval seconds of
  // moving, the first at once, the four variants in turn (no game randomness is used).
  static const char* CueKey(SoundCue cue, int nVariant = 0);
  void PlayCue(SoundCue cue);
  void StepFootsteps(float fDeltaTime, bool bMoving);
  static constexpr float kStepInterval = 0.42f;

  // Cached plays: one source per table cell, restarted by a second play.
  void PlayZombieHowlSound(MONSTER_SOUND eType, int nIndex);
  void PlayZombieAttackSound(MONSTER_SOUND eType, int nIndex);
  void PlayZombieDeathSound(MONSTER_SOUND eType, int nIndex);
  void PlayZombieHitSound(MONSTER_SOUND eType, int nIndex);
  void PlayWeaponFireSound(int nType);
  void PlayWeaponReloadSound(int nType);
  void PlayWeaponSwingSound(int nType);

  // The catalogue keys (also used by tests and the content layer).
  static std::string HowlKey(int nType, int nIndex);
  static std::string AttackKey(int nType, int nIndex);
  static std::string DeathKey(int nType, int nIndex);
  static std::string HitKey(int nType, int nIndex);
  static const char* WeaponFireKey(int nType);
  static const char* WeaponReloadKey(int nType);
  static std::string SwingKey(int nIndex);

  // Common clips.
  std::array<Clip, 4> m_acMissHit{};
  std::array<Clip, 2> m_acResult{};
  Clip m_acItemDrop;
  Clip m_acItemDropWeapon;
  Clip m_acItemPickup;
  Clip m_acItemDestory;
  Clip m_acVehiclesAlarm;
  Clip m_acVehiclesAlarm_chirp;
  Clip m_acDayOver;
  Clip m_acDayOverBG;
  AudioSource* m_asDayOverBG = nullptr;

  // Class-wide tables, refilled each time a manager is created.
  static std::array<std::array<Clip, 7>, 4> m_acMonsterHowl;
  static std::array<std::array<Clip, 9>, 4> m_acMonsterAttack;
  static std::array<std::array<Clip, 9>, 4> m_acMonsterDeath;
  static std::array<std::array<Clip, 8>, 4> m_acMonsterHit;
  static std::array<Clip, 7> m_acWeaponFire;
  static std::array<Clip, 7> m_acWeaponReload;
  static std::array<Clip, 4> m_acSwing;

  // Cached sources.
  std::array<std::array<AudioSource*, 7>, 4> m_asMonsterHowl{};
  std::array<std::array<AudioSource*, 9>, 4> m_asMonsterAttack{};
  std::array<std::array<AudioSource*, 8>, 4> m_asMonsterHit{};
  std::array<std::array<AudioSource*, 9>, 4> m_asMonsterDeath{};
  std::array<std::array<AudioSource*, 5>, 7> m_asWeaponFire{};
  std::array<AudioSource*, 7> m_asWeaponReload{};
  std::array<AudioSource*, 4> m_asSwing{};
  int32_t m_nFireIndex = 0;
  float m_fStepTime = 0.0f;
  int32_t m_nStep = 0;

 private:
  void LoadCommonClips();
  static void LoadTables();
  bool SoundOn() const;
  bool MusicOn() const;
  AudioSource* NewSource(const Clip& clip, bool bLoop, float fVolume);
  void PlayCached(AudioSource*& cell, const Clip& clip);
  bool IsCachedSource(const AudioSource* s) const;
};

}  // namespace gw
