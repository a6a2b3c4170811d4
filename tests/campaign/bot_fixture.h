#pragma once

// A lobby in a real driver session with its own save folder and a new account, for the
// bot's lobby actions and the campaign's checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "account/account.h"
#include "bot/autoplay.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::bot::test {

// A fresh folder under the temporary directory, removed again at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  const std::filesystem::path& path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

class BotFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  nlohmann::json Cmd(const nlohmann::json& command) { return m_pSession->Handle(command); }
  // Writes the account to the save file and opens the lobby again, which reads it.
  void SaveAndReopen();
  Account& account() { return m_pSession->game().Data().GetAccount(); }
  Player& hero() { return account().GetPlayer(account().m_nCharSelectSlot); }
  const InventoryWeapons* Weapon(int nID);
  const InventoryItems* Item(int nID);

  std::unique_ptr<TempDir> m_pDir;
  std::unique_ptr<DriverSession> m_pSession;
};

// Stand-ins for the bot in campaign tests: they play nothing, they do to the account
// what a finished game does (a stamina point and weapon wear at the start; progress,
// gold and a save at the result) and hand back to a freshly opened lobby.
GameOutcome WinEveryGame(DriverSession& session, const GameRequest& request);
// Loses every game of one story day by day, wins the rest.
std::function<GameOutcome(DriverSession&, const GameRequest&)> LoseDay(int nDay);

}  // namespace gw::bot::test
