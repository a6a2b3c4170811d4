/*
 * Passes the start-up screens' clip loading and playing to the world's sound manager; a null clip
 * stops here and gives nullptr.
 */
#include "frontend/frontend_sound.h"

#include "audio/sound_manager.h"

namespace gw::frontend {

std::shared_ptr<const AudioClip> LoadClip(World& world, const std::string& strKey) {
  return SoundManager::Of(world)->LoadAudioClip(strKey);
}

AudioSource* PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop) {
  return clip ? SoundManager::Of(world)->PlayAudioClip(clip, bLoop) : nullptr;
}

}  // namespace gw::frontend
