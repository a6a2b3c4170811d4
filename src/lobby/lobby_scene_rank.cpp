// The ranking panel, the ranking-name registration and the lobby's reply handling.

#include "data/data_manager.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/core/game_object.h"
#include "net/php.h"
#include "net/rank_cache.h"
#include "net/server_requests.h"
#include "platform/clock/clock.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

void LobbyScene::OnPressRankListButton(GameObject& button) {
  DataManager& dm = DataManager::Instance();
  const std::string& name = button.name();
  if (name == "ib_RankKillTab") {
    dm.m_eRankType = RANK_TYPE::e_KILL;
  } else if (name == "ib_RankTimeTab") {
    dm.m_eRankType = RANK_TYPE::e_TIME;
  } else {
    dm.m_eRankType = RANK_TYPE::e_SCORE;
  }
  ShowRankTable();
}

void LobbyScene::ShowRankTable() {
  DataManager& dm = DataManager::Instance();
  if (m_Ranks.m_RankList != nullptr && m_Ranks.m_RankList->GetListCount() > 0) m_Ranks.m_RankList->RemoveAllList();
  if (!IsRankRowEmpty(dm, dm.m_eRankType)) {
    if (m_Ranks.m_RankList != nullptr) m_Ranks.m_RankList->SetRankUserList();
    return;
  }
  SendUpdateRank();
  ShowW(m_Ranks.m_objLoading, true);
}

void LobbyScene::OnPressNameChangePopup() {
  ShowW(m_Ranks.m_objRankNamePopup, true);
  TextW(m_Ranks.m_lbRankNameMessage, Text(2002));
}

void LobbyScene::OnPressNameRegButton() {
  m_Ranks.m_strPendingName = m_Ranks.m_inputRankName != nullptr ? m_Ranks.m_inputRankName->GetText() : "";
  ShowW(m_Ranks.m_objRankNamePopup, false);
  ShowW(m_Ranks.m_objLoading, true);
  SendUpdateName(m_Ranks.m_strPendingName);
}

void LobbyScene::InitTodayTopRank() {
  if (ResetDailyBestIfNewDay(DataManager::Instance().GetAccount(), Clock::Now())) SaveAccount();
}

void LobbyScene::UpdateNetwork() {
  PHP* php = PHP::Current();
  if (php == nullptr) return;
  if (php->m_bNoAnswer) {
    php->m_bNoAnswer = false;
    ShowW(m_Ranks.m_objLoading, false);
    ShowOkNotice(2001);
  }
  if (!php->m_bRecvComplete) return;
  php->m_bRecvComplete = false;
  DataManager& dm = DataManager::Instance();
  switch (php->m_nMsgID) {
    case 1001:
      ShowW(m_Ranks.m_objLoading, false);
      if (m_Ranks.m_RankList != nullptr) {
        m_Ranks.m_RankList->RemoveAllList();
        m_Ranks.m_RankList->SetRankUserList();
      }
      break;
    case 1002:
      ShowW(m_Ranks.m_objLoading, false);
      dm.GetAccount().SetName(m_Ranks.m_strPendingName);
      TextW(m_Ranks.m_lbRankName, m_Ranks.m_strPendingName);
      SaveAccount();
      break;
    case 1003:
      ShowW(m_Ranks.m_objLoading, false);
      ShowW(m_Ranks.m_objRankNamePopup, true);
      TextW(m_Ranks.m_lbRankNameMessage, Text(2003));
      break;
    case 1004:
      ShowW(m_Ranks.m_objLoading, true);
      SendReadRankList(dm.m_eRankType);
      break;
    default:
      break;
  }
}

}  // namespace gw
