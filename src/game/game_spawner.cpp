// Zombies brought into a game: the idle spawn, the automatic stream, the day-over
// bursts (called by the clock), the car alarm and a boomer's call.

#include <algorithm>
#include <string>

#include "actors/zombie_manager.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_spawner.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/physics/physics_world.h"
#include "platform/random/random.h"

namespace gw {

namespace {

// Used by SpawnMonster and the idle spawn, and serves as the length of the placement ray too, so
// the whole 24 units must be clear.
constexpr float kSpawnDistance = 24.0f;
constexpr float kMinCallDistance = 5.0f;
constexpr int kIdleBaseDelay = 5;
constexpr float kNightInterval = 1.5f;
constexpr float kDayOverInterval = 1.0f;
constexpr float kAlarmSeconds = 3.0f;
// The placement ray runs at chest height, so the ground it starts on never blocks it.
constexpr float kRayHeight = 1.0f;

// The array lengths match both the clamps in ZombieResource and the draws in TrySpawnZombie (0 to
// 6 and 0 to 2). Adding a model or colour means changing all three places.
const char* const kModels[7] = {Zombies::_01, Zombies::_02, Zombies::_03, Zombies::_04,
                                Zombies::_05, Zombies::_06, Zombies::_07};
const char* const kColours[3] = {Zombies::_a, Zombies::_b, Zombies::_c};

}  // namespace

std::string GameSpawner::ZombieResource(int nModel, int nColour, int nSpecial) {
  // For a draw of 0 to 99, 98 and 99 give the tank (2 in 100), 95 to 97 the boomer (3 in 100), and
  // the rest an ordinary zombie. The higher limit has to be tested first, or a tank draw would end
  // as a boomer.
  if (nSpecial > 97) return "Monster/SimpleZombies_Tank";
  if (nSpecial > 94) return "Monster/SimpleZombies_Boomer";
  nModel = std::clamp(nModel, 0, 6);
  nColour = std::clamp(nColour, 0, 2);
  return std::string("Monster/") + kModels[nModel] + kColours[nColour];
}

int GameSpawner::InfinityGate(float t, int nBase) {
  // The gate rises by one every 10 seconds and stops rising at 700 seconds. With a base of 20, t =
  // 305 gives 30 + 20 = 50.
  return std::min(static_cast<int>(t / 10.0f), 70) + nBase;
}

// Falls from 2 seconds at the start to a floor of 0.5 seconds, reached at t = 225; t = 75 gives
// 1.5.
float GameSpawner::InfinityInterval(float t) { return 2.0f - std::min(t / 150.0f, 1.5f); }

int GameSpawner::CarAlarmChance(float fAlarmTime) {
  struct Window {
    float from;
    float to;
    int chance;
  };
  static constexpr Window kWindows[] = {{0.3f, 0.5f, 10}, {0.9f, 1.0f, 9}, {1.4f, 1.5f, 8},
                                        {1.9f, 2.0f, 7},  {2.4f, 2.5f, 6}, {2.9f, 3.0f, 5}};
  for (const Window& w : kWindows) {
    // The lower bound is excluded and the upper one included: 0.3 gives 0, while 0.5 still gives
    // 10.
    if (fAlarmTime > w.from && fAlarmTime <= w.to) return w.chance;
  }
  return 0;
}

GameObjectRef GameSpawner::TrySpawnZombie(float fDistance, bool bSpecial, bool bDrawDistance) {
  Transform* player = m_Game.PlayerTransform();
  // These draws come before the check for a character, so a call without one uses up the same
  // random numbers as a blocked one. The special draw is made only once the ray is clear.
  const int model = Random::Int(0, 6);
  const int colour = Random::Int(0, 2);
  const int direction = Random::Int(0, 3);
  // A boomer's call draws its distance too; the other sources use a fixed one.
  if (bDrawDistance) fDistance = Random::Real(kMinCallDistance, fDistance);
  if (player == nullptr) return nullptr;

  Vector3 dir;
  switch (direction) {
    case 0: dir = player->forward(); break;
    case 1: dir = -player->forward(); break;
    case 2: dir = player->right(); break;
    default: dir = -player->right(); break;
  }
  const Vector3 origin = player->position();
  if (m_Game.world().physics().Raycast(origin + Vector3(0.0f, kRayHeight, 0.0f), dir, fDistance)) return nullptr;

  const std::string key =
      bSpecial ? ZombieResource(model, colour, Random::Int(0, 99)) : ZombieResource(model, colour, -1);
  const Vector3 at = origin + dir * fDistance;
  // New zombies face the character they are coming for.
  return m_Game.world().Instantiate(key, at, LookRotation(-dir));
}

void GameSpawner::ConfigureEventZombie(GameObject& zombie, bool bAlarm) {
  ZombieManager* z = zombie.GetComponentInChildren<ZombieManager>();
  if (z == nullptr) return;
  DataManager& dm = DataOf(world());
  // Outside story mode the stats follow the elapsed time of the run. In story mode the day-over
  // and night flags are independent, so a zombie can get both.
  if (dm.m_nGameMode != GameMode::STORY) {
    z->SetInfinityZombieStat(m_fAutoSpawnUnlimitCount);
  } else {
    if (m_Game.m_Clock.m_bDayOver) z->SetDayOverEvent(true);
    if (dm.m_bNight) z->SetNightEvent(true);
  }
  // Depends on the alarm running at this moment, not on who asked, so a zombie from the automatic
  // stream is marked too while an alarm lasts. A boomer's call passes false and is left out.
  if (bAlarm && dm.m_bVehicleAlarmEvent) z->SetAlarmEvent(true);
}

bool GameSpawner::SpawnMonster() {
  GameObjectRef zombie = TrySpawnZombie(kSpawnDistance, true, false);
  if (!zombie) return false;
  ConfigureEventZombie(*zombie, true);
  return true;
}

int GameSpawner::SpawnNormalZombies(int nCount, float fDistance) {
  int made = 0;
  for (int i = 0; i < nCount; ++i) {
    GameObjectRef zombie = TrySpawnZombie(fDistance, false, true);
    // A blocked direction is skipped and not tried again, so the result can be lower than nCount.
    if (!zombie) continue;
    ConfigureEventZombie(*zombie, false);
    ++made;
  }
  return made;
}

void GameSpawner::UpdateSpawnMonster() {
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead) return;
  // The wait is 5 seconds plus the last draw of 0 to 4, and the counter must pass it, not just
  // reach it. The counter is only read and reset here.
  if (m_fZombieSpawnCount <= static_cast<float>(m_nZombieSpawnAddCount + kIdleBaseDelay)) return;
  // A blocked direction leaves the counters as they are: the next frame tries again.
  if (!TrySpawnZombie(kSpawnDistance, true, false)) return;
  m_fZombieSpawnCount = 0.0f;
  m_nZombieSpawnAddCount = Random::Int(0, 4);
}

void GameSpawner::UpdateAutoSpawnMonster() {
  if (m_Game.m_Results.m_bResult) return;
  DataManager& dm = DataOf(world());
  const float dt = m_Game.world().time().deltaTime();
  if (dm.m_nGameMode != GameMode::STORY) {
    // Two clocks run side by side: the first restarts at each spawn, the second keeps growing and
    // drives the gate, the interval and the zombies' stats.
    m_fAutoMonsterSpawnCount += dt;
    m_fAutoSpawnUnlimitCount += dt;
    const float t = m_fAutoSpawnUnlimitCount;
    if (dm.m_nZombieCount < InfinityGate(t, m_nAutoSpawnUnlimitZombie)) return;
    if (m_fAutoMonsterSpawnCount >= InfinityInterval(t)) {
      m_fAutoMonsterSpawnCount = 0.0f;
      SpawnMonster();
    }
    return;
  }
  float interval = 0.0f;
  // Night is tested first, so a night game keeps the 1.5 second interval even when the day-over
  // flag is set. An ordinary story day leaves before the timer advances.
  if (dm.m_bNight) {
    interval = kNightInterval;
  } else if (m_Game.m_Clock.m_bDayOver) {
    interval = kDayOverInterval;
  } else {
    return;
  }
  m_fAutoMonsterSpawnCount += dt;
  if (m_fAutoMonsterSpawnCount >= interval) {
    // Reset before the attempt, whose result is ignored: a blocked direction costs a full
    // interval, unlike in the idle spawn.
    m_fAutoMonsterSpawnCount = 0.0f;
    SpawnMonster();
  }
}

void GameSpawner::UpdateCarAlarmEvent() {
  if (m_Game.m_Results.m_bResult) return;
  DataManager& dm = DataOf(world());
  if (!dm.m_bVehicleAlarmEvent) return;
  m_fCarAlarmTime += m_Game.world().time().deltaTime();
  if (m_fCarAlarmTime > kAlarmSeconds) {
    // Both are cleared together so that the next alarm starts again at the first window.
    m_fCarAlarmTime = 0.0f;
    dm.m_bVehicleAlarmEvent = false;
    return;
  }
  const int chance = CarAlarmChance(m_fCarAlarmTime);
  if (chance <= 0) return;
  // The draw is repeated on each call inside a window, so one window can bring several zombies. A
  // chance of 10 spawns without drawing; 7 succeeds on draws 0 to 6.
  if (chance >= 10 || Random::Int(0, 9) < chance) SpawnMonster();
}

}  // namespace gw
