/*
 * Forwards actor requests to the world's SoundManager or GameReports. Sound calls use the manager
 * unchecked, since it is made on first use, while controller calls test for null and return false.
 */
#include "actors/actor_links.h"

#include "audio/sound_manager.h"
#include "actors/game_reports.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace gw::actor_links {

std::shared_ptr<const AudioClip> LoadClip(World& world, std::string_view key) {
  return SoundManager::Of(world)->LoadAudioClip(key);
}

void PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop) {
  if (clip == nullptr) return;
  SoundManager::Of(world)->PlayAudioClip(clip, bLoop);
}

void PlayZombieHowl(World& world, MONSTER_SOUND eType, int nIndex) {
  SoundManager::Of(world)->PlayZombieHowlSound(eType, nIndex);
}

void PlayZombieAttack(World& world, MONSTER_SOUND eType, int nIndex) {
  SoundManager::Of(world)->PlayZombieAttackSound(eType, nIndex);
}

bool SpawnNormalZombies(World& world, int nCount, float fDistance) {
  GameReports* game = GameReportsOf(world);
  if (game == nullptr) return false;
  game->OnZombiesCalled(nCount, fDistance);
  return true;
}

// Half the screen height: 1080 pixels give 540 per unit.
float UiUnitScale(World& world) { return static_cast<float>(world.screen().height) * 0.5f; }

// On false, *pType is left as it was, so callers must test the result before reading it.
bool ControllerWeaponType(World& world, WEAPON_TYPE* pType) {
  GameReports* game = GameReportsOf(world);
  if (game == nullptr) return false;
  *pType = game->SelectedWeaponType();
  return true;
}

}  // namespace gw::actor_links
