#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/driver/driver_session.h"
#include "platform/scene/scene_registry.h"

namespace gw::test {

// A driver session on a data folder of its own, with the lobby replaced by an empty
// scene: the ending is tested for where it leads, not for what the lobby does there.
// Sixteen frames a second, so the flight's thresholds (14, 16.5, 17, 19 s) and the
// credits' steps of 25/16 units fall exactly on frames.
class EndingTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 16.0f;

 protected:
  using Json = nlohmann::json;

  void SetUp() override;
  void TearDown() override;

  Json Send(const Json& command);
  Json Get(const std::string& path);
  float GetFloat(const std::string& path) { return Get(path).get<float>(); }
  // Loads "Ending_Airport" and runs its first frame.
  void Open();
  // Runs frames until `frame` frames have run since the scene opened.
  void StepTo(int frame);
  std::string SceneName();

  int m_nFrame = 0;
  std::filesystem::path m_DataDir;
  std::unique_ptr<DriverSession> m_Session;

 private:
  std::optional<SceneRegistry::Source> m_Lobby;
};

}  // namespace gw::test
