#include "actors/actor_links.h"

#include "audio/sound_manager.h"
#include "game/game_control.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace gw::actor_links {

std::shared_ptr<const AudioClip> LoadClip(std::string_view key) {
  SoundManager* sound = SoundManager::Instance();
  return sound != nullptr ? sound->LoadAudioClip(key) : nullptr;
}

void PlayClip(const std::shared_ptr<const AudioClip>& clip, bool bLoop) {
  if (clip == nullptr) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(clip, bLoop);
}

void PlayZombieHowl(MONSTER_SOUND eType, int nIndex) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayZombieHowlSound(eType, nIndex);
}

void PlayZombieAttack(MONSTER_SOUND eType, int nIndex) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayZombieAttackSound(eType, nIndex);
}

namespace {
GameControl* Controller(World& world) {
  GameObjectRef camera = world.Find("Main Camera");
  return camera != nullptr ? camera->GetComponent<GameControl>() : nullptr;
}
}  // namespace

bool SpawnNormalZombies(World& world, int nCount, float fDistance) {
  GameControl* control = Controller(world);
  if (control == nullptr) return false;
  control->SpawnNormalZombies(nCount, fDistance);
  return true;
}

float UiUnitScale(World& world) { return static_cast<float>(world.screen().height) * 0.5f; }

bool ControllerWeaponType(World& world, WEAPON_TYPE* pType) {
  GameControl* control = Controller(world);
  if (control == nullptr) return false;
  *pType = control->m_Weapons.m_eWeaponType;
  return true;
}

}  // namespace gw::actor_links
