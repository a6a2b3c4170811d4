#include "frontend/frontend_sound.h"

#include "data/data_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::frontend {

std::shared_ptr<const AudioClip> LoadClip(const std::string& strKey) { return AudioClip::Load(strKey); }

AudioSource* PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop, bool bMusic) {
  if (!clip) return nullptr;
  const Account& account = DataManager::Instance().GetAccount();
  if (bMusic ? !account.m_bMusicOption : !account.m_bSoundOption) return nullptr;
  GameObjectRef host = world.Find("FrontendSound");
  if (!host) host = world.CreateGameObject("FrontendSound");
  auto* source = host->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(bLoop);
  source->Play();
  return source;
}

}  // namespace gw::frontend
