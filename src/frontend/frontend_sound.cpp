#include "frontend/frontend_sound.h"

#include "audio/sound_manager.h"

namespace gw::frontend {

std::shared_ptr<const AudioClip> LoadClip(const std::string& strKey) {
  SoundManager* sound = SoundManager::Instance();
  return sound != nullptr ? sound->LoadAudioClip(strKey) : nullptr;
}

AudioSource* PlayClip(const std::shared_ptr<const AudioClip>& clip, bool bLoop) {
  SoundManager* sound = SoundManager::Instance();
  return sound != nullptr && clip ? sound->PlayAudioClip(clip, bLoop) : nullptr;
}

}  // namespace gw::frontend
