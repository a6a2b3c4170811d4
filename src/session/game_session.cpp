/*
 * Gathers the tables and the adverts that a run needs, publishes the data during construction, and
 * registers both parts with the world passed to Lend; the adverts are reset before a provider is
 * put in and again at destruction.
 */
#include "session/game_session.h"

#include <utility>

#include "net/server_link.h"
#include "platform/ads/ad_providers.h"
#include "platform/core/world.h"
#include "platform/settings/build_settings.h"

namespace gw {

GameSession::GameSession(const std::string& tablesFolder) : m_Data(tablesFolder) { m_Data.PublishRoots(); }

GameSession::~GameSession() {
  // Nothing queued may answer into a session that has gone.
  m_Ads.Reset();
}

void GameSession::UseAdProvider(std::unique_ptr<AdProvider> provider) {
  m_Ads.Reset();
  m_Ads.SetProvider(std::move(provider));
}

void GameSession::LinkServer(const BuildSettings& settings) { InstallServerLink(settings); }

void GameSession::Lend(World& world) {
  world.services().Provide(m_Data);
  world.services().Provide(m_Ads);
}

}  // namespace gw
