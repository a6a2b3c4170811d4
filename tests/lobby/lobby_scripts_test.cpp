// Runs every lobby scenario script through a real driver session, as
// `gravewick-sim --script` would, with the lobby controller registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/save_data.h"
#include "data/data_manager.h"
#include "lobby/lobby_scene.h"
#include "platform/driver/driver_script.h"
#include "platform/driver/driver_session.h"
#include "platform/files/data_paths.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(GW_LOBBY_SCRIPTS)) {
    if (e.path().extension() == ".jsonl") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The first line of a script may name session options: // options: --clock ... --ads ...
DriverOptions OptionsOf(const fs::path& script) {
  DriverOptions o;
  o.nSeed = 1;
  o.strClock = "2026-12-24T08:00:00";
  std::ifstream in(script);
  std::string first;
  std::getline(in, first);
  const std::string tag = "// options:";
  if (first.rfind(tag, 0) != 0) return o;
  std::istringstream words(first.substr(tag.size()));
  std::string key, value;
  while (words >> key >> value) {
    if (key == "--clock") o.strClock = value;
    if (key == "--ads") o.strAds = value;
    if (key == "--seed") o.nSeed = std::stoull(value);
  }
  return o;
}

class LobbyScript : public ::testing::TestWithParam<std::string> {};

TEST_P(LobbyScript, RunsClean) {
  RegisterLobbyScene();
  const fs::path script = fs::path(GW_LOBBY_SCRIPTS) / (GetParam() + ".jsonl");
  DriverOptions options = OptionsOf(script);
  const fs::path dir = fs::temp_directory_path() / ("gw-lobby-" + GetParam() + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  options.strDataDir = dir.string();
  // Each scenario starts from a new process state: its own save folder, a new account.
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(dir.string()));
  DataManager::Destroy();
  std::ostringstream out, errors;
  int failures = 0;
  {
    DriverSession session(options);
    std::ifstream in(script);
    failures = RunDriverScript(session, in, script.string(), out, errors);
  }
  DataManager::Destroy();
  fs::remove_all(dir);
  EXPECT_EQ(failures, 0) << errors.str();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LobbyScript, ::testing::ValuesIn(ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace gw
