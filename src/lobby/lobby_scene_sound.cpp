// The lobby's music, through the scene's sound manager (which honours the music option).

#include "audio/sound_manager.h"
#include "lobby/lobby_scene.h"

namespace gw {

void LobbyScene::PlayLobbyMusic() {
  SoundManager* sound = SoundManager::Of(world());
  if (sound == nullptr) return;
  sound->PlayAudioClipBGM(sound->LoadAudioClip("Music/bgm_title"), 1.0f);
}

}  // namespace gw
