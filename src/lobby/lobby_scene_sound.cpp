// The lobby's one sound: its music. Kept here alone so it moves to the sound manager in
// one step.

#include "data/data_manager.h"
#include "lobby/lobby_scene.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw {

void LobbyScene::PlayLobbyMusic() {
  if (!DataManager::Instance().GetAccount().m_bMusicOption) return;
  auto clip = AudioClip::Load("Music/bgm_title");
  if (!clip) return;
  GameObjectRef host = world().CreateGameObject("LobbyMusic");
  auto* source = host->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
}

}  // namespace gw
