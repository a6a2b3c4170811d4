#pragma once

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "net/php.h"
#include "net/server_link.h"
#include "platform/core/world.h"
#include "platform/http/http_service.h"
#include "platform/http/recording_http_client.h"
#include "platform/settings/build_settings.h"

namespace gw::testing {

// A fresh data manager on the small fixture tables, the recording double as HTTP client,
// a server at http://srv:8470/, a world of its own and no channel yet.
class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DataManager::Destroy();
    DataManager::SetDataFolder(std::string(GW_TEST_FIXTURES) + "/data/minimal");
    BuildSettings settings;
    settings.eServerLink = ServerLinkMode::e_FAKE;
    settings.strServerBaseUrl = "http://srv:8470/";
    http = InstallServerLink(settings);
    PHP::DestroyInstance();
    world = std::make_unique<World>();
    InstallHttpFrameHook(*world);
  }
  void TearDown() override {
    PHP::DestroyInstance();
    world.reset();
    SetHttpClient(nullptr);
    SetCurrentBuildSettings(BuildSettings{});
    DataManager::Destroy();
    DataManager::SetDataFolder("");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
  }

  std::unique_ptr<World> world;
  RecordingHttpClient* http = nullptr;
};

}  // namespace gw::testing
