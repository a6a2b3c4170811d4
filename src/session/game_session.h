#pragma once

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "platform/ads/advertising.h"

namespace gw {

class AdProvider;
class World;
struct BuildSettings;

// What one run of the game owns beyond its scenes: the tables with the account in play and
// its save (the data manager), the adverts, and the server link. Each program builds one at
// start-up — the desktop game in its main, gravewick-sim and the tests through their driver
// session or fixture — and lends it to every world it makes; a controller then takes the
// part it needs from its world (DataOf, AdvertsOf, SoundManager::Of) and nothing reaches a
// process-wide instance.
class GameSession {
 public:
  // Loads the tables from `tablesFolder` (a failure is kept in Data().GetLoadError()) and
  // publishes this session's data manager as the reflection roots "DataManager" and
  // "Account" and the UI's text lookup.
  explicit GameSession(const std::string& tablesFolder = DataManager::DataFolder());
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  DataManager& Data() { return m_Data; }
  const DataManager& Data() const { return m_Data; }
  Advertising& Ads() { return m_Ads; }

  // The adverts come from this provider from now on (none: no adverts); earlier
  // subscriptions and queued answers are dropped.
  void UseAdProvider(std::unique_ptr<AdProvider> provider);
  // Installs the HTTP client these settings ask for (net/server_link.h).
  void LinkServer(const BuildSettings& settings);

  // Lends the session's parts to a world: its controllers find them in world.services().
  void Lend(World& world);

 private:
  DataManager m_Data;
  Advertising m_Ads;
};

}  // namespace gw
