/*
 * Runs lobby tests against a real driver session that works in an empty folder of its own. SetUp
 * builds the folder and the session; Open() must follow before lobby() is used, because it is what
 * sets the controller pointer. Steps, presses and widget reads travel as JSON commands through
 * Cmd. Sent requests pile up in the session until TakeRequests reads and clears them.
 */
#include "lobby_fixture.h"

#include <unistd.h>

#include "account/save_data.h"
#include "platform/core/world.h"
#include "platform/files/data_paths.h"

namespace gw {

namespace fs = std::filesystem;

void LobbyFixture::SetUp() {
  RegisterLobbyScene();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The test name and process id keep tests that run at the same time out of one another's
  // folders.
  m_Dir = fs::temp_directory_path() /
          ("gw-lobby-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
  fs::remove_all(m_Dir);
  fs::create_directories(m_Dir);
  // Save paths are pointed at the folder before the session is built, so a save touched during its
  // construction is already the test's own.
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
  m_Options.nSeed = 1;
  m_Options.strClock = m_strClock;
  m_Options.strAds = m_strAds;
  m_Options.strDataDir = m_Dir.string();
  m_pSession = std::make_unique<DriverSession>(m_Options);
}

void LobbyFixture::TearDown() {
  // The session ends before its folder is deleted, so nothing in it can still be using the files.
  m_pSession.reset();
  fs::remove_all(m_Dir);
}

LobbyScene& LobbyFixture::Open() {
  const nlohmann::json reply = Cmd({{"cmd", "scene"}, {"name", "Lobby"}});
  EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
  // This is a plain pointer to a controller the world holds. It is renewed on each Open() and must
  // not be used once another scene has replaced the lobby.
  m_pLobby = dynamic_cast<LobbyScene*>(m_pSession->world().sceneController());
  // A failed EXPECT lets the test run on, so the throw stops it before lobby() would dereference
  // null.
  if (m_pLobby == nullptr) throw std::runtime_error("the lobby did not open");
  // Requests sent while opening are dropped, so tests count just their own.
  TakeRequests();
  return *m_pLobby;
}

nlohmann::json LobbyFixture::Cmd(const nlohmann::json& command) { return m_pSession->Handle(command); }

void LobbyFixture::Step(int frames, double dt) { Cmd({{"cmd", "step"}, {"frames", frames}, {"dt", dt}}); }

std::vector<std::string> LobbyFixture::TakeRequests() {
  const nlohmann::json reply = Cmd({{"cmd", "net"}, {"clear", true}});
  return reply.at("requests").get<std::vector<std::string>>();
}

std::vector<std::string> LobbyFixture::Matching(const std::vector<std::string>& urls, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& u : urls) {
    if (u.find(part) != std::string::npos) out.push_back(u);
  }
  return out;
}

std::string LobbyFixture::UiText(const std::string& widget) {
  // The fallback text tells a failed lookup apart from a label that is empty.
  return Cmd({{"cmd", "get"}, {"path", "ui." + widget + ".text"}}).value("value", std::string("<missing>"));
}

bool LobbyFixture::UiVisible(const std::string& widget) {
  return Cmd({{"cmd", "get"}, {"path", "ui." + widget + ".visible"}}).value("value", false);
}

bool LobbyFixture::UiEnabled(const std::string& widget) {
  return Cmd({{"cmd", "get"}, {"path", "ui." + widget + ".enabled"}}).value("value", false);
}

void LobbyFixture::Press(const std::string& button) {
  const nlohmann::json reply = Cmd({{"cmd", "press"}, {"button", button}});
  EXPECT_TRUE(reply.value("ok", false)) << button << ": " << reply.dump();
}

}  // namespace gw
