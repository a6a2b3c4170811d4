// The ranking panel, the ranking-name registration and the lobby's reply handling.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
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

// Shows the kill, time and score rankings and registers the player's ranking name, polling PHP for
// the server's replies. SelectTab stores the ranking type in DataManager, and ShowTable then draws
// cached rows or sends a request and raises the loading sign. UpdateNetwork later takes the reply
// and fills the list, settles the name or sends the next request. A name waits in m_strPendingName
// from RegisterName until the reply that accepts it.
void LobbyRanks::SelectTab(const LobbyContext& ctx, const std::string& strButton) {
  DataManager& dm = ctx.dm;
  if (strButton == "ib_RankKillTab") {
    dm.m_eRankType = RANK_TYPE::e_KILL;
  } else if (strButton == "ib_RankTimeTab") {
    dm.m_eRankType = RANK_TYPE::e_TIME;
  } else {
    dm.m_eRankType = RANK_TYPE::e_SCORE;
  }
  ShowTable(ctx);
}

void LobbyRanks::ShowTable(const LobbyContext& ctx) {
  DataManager& dm = ctx.dm;
  // Cleared before the cache check, so rows of the previous tab do not stay on screen during a
  // request.
  if (m_RankList != nullptr && m_RankList->GetListCount() > 0) m_RankList->RemoveAllList();
  if (!IsRankRowEmpty(dm, dm.m_eRankType)) {
    if (m_RankList != nullptr) m_RankList->SetRankUserList();
    return;
  }
  SendUpdateRank(ctx.dm);
  ShowW(m_objLoading, true);
}

void LobbyRanks::OpenNamePopup(const LobbyContext& ctx) {
  ShowW(m_objRankNamePopup, true);
  TextW(m_lbRankNameMessage, ctx.Text(2002));
}

void LobbyRanks::RegisterName(const LobbyContext& ctx) {
  m_strPendingName = m_inputRankName != nullptr ? m_inputRankName->GetText() : "";
  ShowW(m_objRankNamePopup, false);
  ShowW(m_objLoading, true);
  SendUpdateName(ctx.dm, m_strPendingName);
}

void LobbyRanks::InitTodayTop(const LobbyContext& ctx) {
  // Saves just when the daily best was reset, which spares a write otherwise.
  if (ResetDailyBestIfNewDay(ctx.account(), Clock::Now())) ctx.SaveAccount();
}

void LobbyRanks::UpdateNetwork(const LobbyContext& ctx) {
  PHP* php = PHP::Current();
  if (php == nullptr) return;
  if (php->m_bNoAnswer) {
    php->m_bNoAnswer = false;
    ShowW(m_objLoading, false);
    ctx.OkNotice(2001);
  }
  if (!php->m_bRecvComplete) return;
  // Lowered before the switch so one reply is handled once, and so the request sent by message
  // 1004 starts with the flag down.
  php->m_bRecvComplete = false;
  DataManager& dm = ctx.dm;
  switch (php->m_nMsgID) {
    case 1001:
      ShowW(m_objLoading, false);
      if (m_RankList != nullptr) {
        m_RankList->RemoveAllList();
        m_RankList->SetRankUserList();
      }
      break;
    case 1002:
      ShowW(m_objLoading, false);
      // Takes the name kept since RegisterName, so text typed into the field meanwhile has no
      // effect.
      dm.GetAccount().SetName(m_strPendingName);
      TextW(m_lbRankName, m_strPendingName);
      ctx.SaveAccount();
      break;
    case 1003:
      ShowW(m_objLoading, false);
      ShowW(m_objRankNamePopup, true);
      TextW(m_lbRankNameMessage, ctx.Text(2003));
      break;
    case 1004:
      ShowW(m_objLoading, true);
      // Asks for the type selected now, which may differ from the one chosen when the first
      // request went out.
      SendReadRankList(ctx.dm, dm.m_eRankType);
      break;
    default:
      break;
  }
}

// The scene's handlers of the topic.

void LobbyScene::OnPressRankListButton(GameObject& button) { m_Ranks.SelectTab(Ctx(), button.name()); }
void LobbyScene::ShowRankTable() { m_Ranks.ShowTable(Ctx()); }
void LobbyScene::OnPressNameChangePopup() { m_Ranks.OpenNamePopup(Ctx()); }
void LobbyScene::OnPressNameRegButton() { m_Ranks.RegisterName(Ctx()); }
void LobbyScene::InitTodayTopRank() { m_Ranks.InitTodayTop(Ctx()); }
void LobbyScene::UpdateNetwork() { m_Ranks.UpdateNetwork(Ctx()); }

}  // namespace gw
