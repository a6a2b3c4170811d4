#pragma once

// What a lobby part may reach of the scene that owns it: the data manager's tables and
// account, the shared message box and the world its widgets live in.
// The scene builds one per call (LobbyScene::Ctx), so a part holds no pointer back.

#include <string>

#include "data/data_manager.h"
#include "data/text_data.h"
#include "lobby/lobby_message_box.h"

namespace gw {

class World;

struct LobbyContext {
  DataManager& dm;
  LobbyMessageBox& box;
  World& world;

  Account& account() const { return dm.GetAccount(); }
  std::string Text(int nID) const { return dm.GetText(nID); }
  bool Korean() const { return UsesKorean(dm.GetAccount().m_eLanguageOption); }
  // Saves the account, logging a failure; false when it could not be saved.
  bool SaveAccount() const;
  // Takes a price in gold or in cash (free cash first), tells the server and saves; a
  // notice and false when the player cannot pay (or the price is negative).
  bool Pay(int nRemoveMoney, bool bUseCash) const;
  void Notice(int nTextID) const { box.Notice(Text(nTextID)); }
  void OkNotice(int nTextID) const { box.OkNotice(Text(nTextID)); }
};

}  // namespace gw
