#pragma once

// A small world for actor tests: a session of the shipped tables, the content prefabs, a seeded
// random service and a story game of day 1 in progress. Bodies float (no gravity) so
// distances stay exactly as placed; contacts are driven by calling the handlers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "actors/game_reports.h"
#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "session/game_session.h"

namespace gw::test {

// A game that only listens: what the actors of the world reported to it, in order.
class ReportLog : public Behaviour, public GameReports {
 public:
  void OnZombieSpawned() override { ++nSpawned; }
  void OnZombieHit(ZombieHitBy eBy) override { hits.push_back(eBy); }
  void OnZombieKilled(const ZombieKill& kill) override { kills.push_back(kill); }
  void OnZombiesCalled(int, float) override {}
  bool OnItemPickedUp(int) override { return false; }
  void OnAmmunitionBox() override {}
  void OnMoneyPickedUp(int nGold, int nFreeCash) override {
    this->nGold += nGold;
    this->nFreeCash += nFreeCash;
  }
  void OnShotFired() override { ++nShots; }
  void OnInstantMessage(const std::string&) override {}
  WEAPON_TYPE SelectedWeaponType() const override { return WEAPON_TYPE::e_NONE; }

  int nSpawned = 0;
  int nGold = 0, nFreeCash = 0, nShots = 0;
  std::vector<ZombieHitBy> hits;
  std::vector<ZombieKill> kills;
};

class ActorWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  DataManager& dm() { return m_Session->Data(); }
  // The character of slot 0 at `pos`, started.
  PlayerControl* SpawnPlayer(const Vector3& pos);
  // A zombie from a prefab key at `pos` facing `yaw`; `before` runs before its set-up
  // (the spawner's calls). Started by one frame of `dt` 0 unless told otherwise.
  ZombieManager* SpawnZombie(const std::string& key, const Vector3& pos, float yaw = 0.0f,
                             const std::function<void(ZombieManager&)>& before = {});
  // Makes a listening game the world's scene controller (the world has none otherwise).
  ReportLog& InstallReportLog();
  void Step(int frames, float dt = 1.0f / 60.0f);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  // The test's own tables and account, lent to its world.
  std::unique_ptr<GameSession> m_Session;
  std::unique_ptr<World> m_World;
};

}  // namespace gw::test
