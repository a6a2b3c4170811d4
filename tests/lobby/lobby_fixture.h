#pragma once

// A lobby opened in a real driver session (world, UI kit, fake server, adverts, clock),
// with its own save folder and a fresh account, for tests that call the controller
// directly or need numbers no button reaches.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/data_manager.h"
#include "lobby/lobby_scene.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw {

class LobbyFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens (or reopens) the lobby; the account comes from the save file as at every start.
  LobbyScene& Open();
  nlohmann::json Cmd(const nlohmann::json& command);
  void Step(int frames = 1, double dt = 1.0 / 60.0);
  // Requests sent since the last call (full URLs).
  std::vector<std::string> TakeRequests();
  // Requests whose URL contains the text.
  std::vector<std::string> Matching(const std::vector<std::string>& urls, const std::string& part);
  std::string UiText(const std::string& widget);
  bool UiVisible(const std::string& widget);
  bool UiEnabled(const std::string& widget);
  void Press(const std::string& button);  // fails the test when the button cannot be pressed

  Account& account() { return m_pSession->game().Data().GetAccount(); }
  DataManager& dm() { return m_pSession->game().Data(); }
  LobbyScene& lobby() { return *m_pLobby; }
  // Writes the account to the save file (what the next Open() reads).
  void Save() { m_pSession->game().Data().SaveGame(); }

  DriverOptions m_Options;
  std::string m_strClock = "2026-12-24T08:00:00";
  std::string m_strAds = "none";
  std::filesystem::path m_Dir;
  std::unique_ptr<DriverSession> m_pSession;
  LobbyScene* m_pLobby = nullptr;
};

}  // namespace gw
