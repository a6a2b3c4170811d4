#pragma once

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "net/php.h"
#include "net/server_link.h"
#include "platform/core/world.h"
#include "platform/http/http_service.h"
#include "platform/http/recording_http_client.h"
#include "platform/settings/build_settings.h"
#include "session/game_session.h"

namespace gw::testing {

// A session of its own on the small fixture tables, the recording double as HTTP client,
// a server at http://srv:8470/, a world lent the session and no channel yet.
class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<GameSession>(std::string(GW_TEST_FIXTURES) + "/data/minimal");
    BuildSettings settings;
    settings.eServerLink = ServerLinkMode::e_FAKE;
    settings.strServerBaseUrl = "http://srv:8470/";
    http = InstallServerLink(settings);
    PHP::DestroyInstance();
    world = std::make_unique<World>();
    session->Lend(*world);
    InstallHttpFrameHook(*world);
  }
  void TearDown() override {
    PHP::DestroyInstance();
    world.reset();
    SetHttpClient(nullptr);
    SetCurrentBuildSettings(BuildSettings{});
    session.reset();
  }
  DataManager& data() { return session->Data(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
  }

  std::unique_ptr<GameSession> session;
  std::unique_ptr<World> world;
  RecordingHttpClient* http = nullptr;
};

}  // namespace gw::testing
