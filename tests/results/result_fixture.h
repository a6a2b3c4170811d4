#pragma once

// One real story game (the shipped scenes and content) in a driver session of its own:
// its own save folder, the recording server double and scripted adverts. Tests reach
// the controller directly for the numbers no button shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::results_test {

class ResultGame : public ::testing::Test {
 protected:
  using Json = nlohmann::json;

  void SetUp() override;
  void TearDown() override;

  // Sets the data manager as the lobby would and loads the day's scene (first frame run).
  void Play(int nDay, bool bNight = false, int nMode = 0);
  Json Cmd(const Json& command);
  void Step(int frames = 1);
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // Requests sent since the last call whose URL holds `part`.
  std::vector<std::string> Requests(const std::string& part);
  std::string SceneName();

  GameControl& gc();
  DataManager& dm() { return m_pSession->game().Data(); }
  Advertising& ads() { return m_pSession->game().Ads(); }
  Account& account() { return dm().GetAccount(); }
  // The account as the save file on disk holds it.
  Account SavedAccount();

  std::string m_strAds = "none";
  std::filesystem::path m_Dir;
  std::unique_ptr<DriverSession> m_pSession;
  std::vector<std::string> m_Requests;
};

}  // namespace gw::results_test
