#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/driver/driver_session.h"
#include "platform/scene/scene_registry.h"

namespace gw::test {

// A driver session on a data folder of its own, with a fresh data manager, saves kept in
// that folder, and empty stand-ins for the scenes the start-up flow leads to that are
// not built yet (the lobby, the maps), so a test can see the flow arrive there.
class FrontendTest : public ::testing::Test {
 protected:
  using Json = nlohmann::json;

  void SetUp() override;
  void TearDown() override;
  virtual std::string Server() const { return "fake"; }
  // Length of a frame, the scene's first frame included.
  virtual float Dt() const { return 1.0f / 60.0f; }
  // Runs before the session starts (fixtures in the data folder, environment).
  virtual void Prepare() {}

  Json Send(const Json& command);
  Json Get(const std::string& path);
  void LoadScene(const std::string& name);
  void Step(int frames);
  // The scene the world is showing.
  std::string SceneName();
  std::filesystem::path SavePath() const { return m_DataDir / "gwk.bin"; }

  std::filesystem::path m_DataDir;
  std::unique_ptr<DriverSession> m_Session;

 private:
  std::vector<std::pair<std::string, std::optional<SceneRegistry::Source>>> m_Stubs;
  std::string m_OldLang;
  bool m_bHadLang = false;
};

}  // namespace gw::test
