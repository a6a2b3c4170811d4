// Stand-ins for the sound manager and game controller entry points the actors call,
// linked only while those sources are not in the tree yet (see CMakeLists.txt).
#include "audio/sound_manager.h"
#include "game/game_control.h"
#include "platform/audio/audio_clip.h"
namespace gw {
SoundManager* SoundManager::Instance() { return nullptr; }
SoundManager::Clip SoundManager::LoadAudioClip(std::string_view) { return nullptr; }
AudioSource* SoundManager::PlayAudioClip(const Clip&, bool) { return nullptr; }
void SoundManager::PlayZombieHowlSound(MONSTER_SOUND, int) {}
void SoundManager::PlayZombieAttackSound(MONSTER_SOUND, int) {}
GameControl::~GameControl() {}
void GameControl::Awake() {}
void GameControl::Start() {}
void GameControl::Update() {}
void GameControl::OnDestroy() {}
int GameControl::SpawnNormalZombies(int, float) { return 0; }
}
