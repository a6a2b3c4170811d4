/*
 * Gives each test a driver session of its own over an empty temporary folder, and turns the
 * helpers' calls into JSON commands for it. Play, Step and Requests go through Cmd, while gc and
 * SceneName look straight into the session's world. SetUp has to run before any of them, since
 * they all use the session it creates.
 */
#include "result_fixture.h"

#include <unistd.h>

#include "account/save_data.h"
#include "data/constants.h"
#include "platform/core/world.h"
#include "platform/files/data_paths.h"

namespace gw::results_test {

namespace fs = std::filesystem;

void ResultGame::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps tests running side by side in separate folders; leftovers under the same
  // name are removed first.
  m_Dir = fs::temp_directory_path() / ("gw-results-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
  fs::remove_all(m_Dir);
  fs::create_directories(m_Dir);
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
  DriverOptions options;
  // A fixed seed and clock make runs repeatable.
  options.nSeed = 1;
  options.strClock = "2026-12-24T08:00:00";
  options.strAds = m_strAds;
  options.strDataDir = m_Dir.string();
  m_pSession = std::make_unique<DriverSession>(options);
}

void ResultGame::TearDown() {
  m_pSession.reset();
  // With an error code, a failed delete does not throw during clean-up.
  std::error_code ec;
  fs::remove_all(m_Dir, ec);
}

void ResultGame::Play(int nDay, bool bNight, int nMode) {
  dm().m_nGameMode = nMode;
  dm().m_nDay = nDay;
  dm().m_bNight = bNight;
  std::string scene = "Infinity";
  // Day 5 becomes "Day05" and day 12 "Day12". Outside story mode the day is not part of the name.
  if (nMode == GameMode::STORY) scene = (nDay < 10 ? "Day0" : "Day") + std::to_string(nDay);
  const Json reply = Cmd({{"cmd", "scene"}, {"name", scene}});
  ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
  ASSERT_NE(dynamic_cast<GameControl*>(m_pSession->world().sceneController()), nullptr);
  // An empty part matches every URL and then clears the list, so requests from loading are not
  // counted later.
  Requests("");
}

nlohmann::json ResultGame::Cmd(const Json& command) { return m_pSession->Handle(command); }

void ResultGame::Step(int frames) { Cmd({{"cmd", "step"}, {"frames", frames}}); }

// Moves the driver's new requests into m_Requests and filters that list. URLs stay there after a
// filtered call, so a test can query the same ones repeatedly; only an empty part forgets them.
std::vector<std::string> ResultGame::Requests(const std::string& part) {
  const Json reply = Cmd({{"cmd", "net"}, {"clear", true}});
  for (const auto& u : reply.at("requests")) m_Requests.push_back(u.get<std::string>());
  std::vector<std::string> out;
  for (const std::string& u : m_Requests) {
    if (u.find(part) != std::string::npos) out.push_back(u);
  }
  if (part.empty()) m_Requests.clear();
  return out;
}

std::string ResultGame::SceneName() { return m_pSession->world().sceneName(); }

GameControl& ResultGame::gc() {
  auto* g = dynamic_cast<GameControl*>(m_pSession->world().sceneController());
  if (g == nullptr) throw std::runtime_error("the game scene is not current");
  return *g;
}

Account ResultGame::SavedAccount() {
  std::string error;
  std::optional<SaveData> data = SaveData::LoadGameData(SAVE::FILE, &error);
  // ASSERT macros need a void function, so the failure is recorded and an empty account returned.
  if (!data) {
    ADD_FAILURE() << "the save could not be read: " << error;
    return Account{};
  }
  return data->GetAccount();
}

}  // namespace gw::results_test
