#include "ending_fixture.h"

#include <random>

#include "account/save_data.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/files/data_paths.h"

namespace gw::test {

void EndingTest::SetUp() {
  std::random_device rd;
  m_DataDir = std::filesystem::temp_directory_path() / ("gw-ending-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_DataDir);
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_DataDir.string()));
  SceneRegistry& scenes = SceneRegistry::Instance();
  m_Lobby = scenes.Find("Lobby");
  scenes.RegisterBuilder("Lobby", [](World& w) { w.CreateGameObject("StandIn"); });
  DriverOptions options;
  options.strDataDir = m_DataDir.string();
  options.strServer = "none";
  options.strClock = "2026-12-24T08:00:00";
  options.fDt = kDt;
  m_Session = std::make_unique<DriverSession>(options);
}

void EndingTest::TearDown() {
  m_Session.reset();
  SceneRegistry& scenes = SceneRegistry::Instance();
  scenes.Unregister("Lobby");
  // A saved source goes back the way it came, by builder or by file path; if none was saved, Lobby
  // stays unregistered.
  if (m_Lobby) {
    if (m_Lobby->builder) {
      scenes.RegisterBuilder("Lobby", m_Lobby->builder);
    } else {
      scenes.RegisterFile("Lobby", m_Lobby->path);
    }
  }
  Device::Reset();
  // With an error_code, a failed removal does not throw out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(m_DataDir, ec);
}

nlohmann::json EndingTest::Send(const Json& command) { return m_Session->Handle(command); }

nlohmann::json EndingTest::Get(const std::string& path) {
  Json reply = Send({{"cmd", "get"}, {"path", path}});
  EXPECT_EQ(reply["ok"], true) << path << ": " << reply.dump();
  return reply["value"];
}

void EndingTest::Open() {
  Json reply = Send({{"cmd", "scene"}, {"name", "Ending_Airport"}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  m_nFrame = 1;
}

// Open leaves the count at 1, so StepTo(224) then sends 223 frames. The current frame sends
// nothing, and an earlier one fails the test.
void EndingTest::StepTo(int frame) {
  ASSERT_GE(frame, m_nFrame);
  if (frame == m_nFrame) return;
  Json reply = Send({{"cmd", "step"}, {"frames", frame - m_nFrame}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  m_nFrame = frame;
}

std::string EndingTest::SceneName() { return m_Session->world().sceneName(); }

}  // namespace gw::test
