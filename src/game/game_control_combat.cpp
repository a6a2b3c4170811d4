// The combat steps that close a game: the result and the in-game adverts. Only what the
// rest of the game leans on today is here (the result flag, leaving for the lobby);
// scoring and adverts fill these in. Weapons and items have files of their own.

#include "actors/player_control.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

void GameControl::InitADS() {}

void GameControl::InitResult() {
  m_bResult = false;
  m_bResultPopup = false;
  if (m_objResultPopup != nullptr) m_objResultPopup->Show(false);
  DataManager::Instance().ResetGameCounters();
}

void GameControl::SetResult(bool bResult) {
  // Only the first call of a game counts (death after the night ran out changes nothing).
  if (!bResult || m_bResult) return;
  m_bResult = true;
  DataManager::Instance().m_bResult = true;
  if (m_MiniMapCamera != nullptr) m_MiniMapCamera->SetEnabled(false);
}

void GameControl::UpdateResult() {}

void GameControl::UpdateCombo() {}

void GameControl::UpdateADSReward() {}

void GameControl::UpdateADSInter() {}

void GameControl::OnClickShowRewardVideo() {
  // Leaving the game goes to the lobby; the game's counters are not credited on this path.
  world().LoadScene("Lobby");
}

}  // namespace gw
