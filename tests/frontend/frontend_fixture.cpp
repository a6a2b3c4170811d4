#include "frontend_fixture.h"

#include <cstdlib>
#include <random>

#include "account/save_data.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/files/data_paths.h"
#include "platform/scene/scene_registry.h"

namespace gw::test {

void FrontendTest::SetUp() {
  std::random_device rd;
  m_DataDir = std::filesystem::temp_directory_path() / ("gw-frontend-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_DataDir);
  if (const char* lang = std::getenv("LANG")) {
    m_bHadLang = true;
    m_OldLang = lang;
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "en_US.UTF-8", 1);
  // The session does not point the save file at its data folder; do it here so no test
  // ever touches the real save of whoever runs the suite.
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_DataDir.string()));
  Prepare();

  // The screens are tested for where they go, not for what the lobby or a map does
  // when it gets there: those scenes are replaced by empty ones for the test.
  SceneRegistry& scenes = SceneRegistry::Instance();
  for (const char* name : {"Lobby", "Day01", "Day09", "Day10", "Day25", "Infinity"}) {
    m_Stubs.push_back({name, scenes.Find(name)});
    scenes.RegisterBuilder(name, [](World& w) { w.CreateGameObject("StandIn"); });
  }
  DriverOptions options;
  options.strDataDir = m_DataDir.string();
  options.strServer = Server();
  options.strClock = "2026-12-24T08:00:00";
  options.fDt = Dt();
  m_Session = std::make_unique<DriverSession>(options);
}

void FrontendTest::TearDown() {
  m_Session.reset();
  SceneRegistry& scenes = SceneRegistry::Instance();
  for (const auto& [name, before] : m_Stubs) {
    scenes.Unregister(name);
    if (!before || scenes.Contains(name)) continue;
    if (before->builder) {
      scenes.RegisterBuilder(name, before->builder);
    } else {
      scenes.RegisterFile(name, before->path);
    }
  }
  if (m_bHadLang) {
    ::setenv("LANG", m_OldLang.c_str(), 1);
  } else {
    ::unsetenv("LANG");
  }
  std::error_code ec;
  std::filesystem::remove_all(m_DataDir, ec);
}

nlohmann::json FrontendTest::Send(const Json& command) { return m_Session->Handle(command); }

nlohmann::json FrontendTest::Get(const std::string& path) {
  Json reply = Send({{"cmd", "get"}, {"path", path}});
  EXPECT_EQ(reply["ok"], true) << path << ": " << reply.dump();
  return reply["value"];
}

void FrontendTest::LoadScene(const std::string& name) {
  Json reply = Send({{"cmd", "scene"}, {"name", name}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
}

void FrontendTest::Step(int frames) {
  Json reply = Send({{"cmd", "step"}, {"frames", frames}});
  ASSERT_EQ(reply["ok"], true) << reply.dump();
}

std::string FrontendTest::SceneName() { return m_Session->world().sceneName(); }

}  // namespace gw::test
