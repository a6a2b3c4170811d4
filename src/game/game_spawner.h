#pragma once

// Zombies brought into a game: the idle spawn, the automatic stream, the day-over
// bursts (asked for by the clock), the car alarm and a boomer's call.

#include <cstdint>
#include <string>

#include "game/game_part.h"
#include "platform/core/object_ref.h"

namespace gw {

class GameObject;

class GameSpawner : public GamePart {
 public:
  using GamePart::GamePart;

  // One zombie at distance 24 in a random direction around the character; false when
  // the ray toward the spot hit something (or there is no character).
  bool SpawnMonster();
  // nCount ordinary zombies at random distances from 5 to fDistance (a boomer's call).
  // Returns how many were created.
  int SpawnNormalZombies(int nCount, float fDistance);
  void UpdateSpawnMonster();
  void UpdateAutoSpawnMonster();
  void UpdateCarAlarmEvent();

  // The infinity spawner's gate and interval at elapsed time t.
  static int InfinityGate(float t, int nBase);
  static float InfinityInterval(float t);
  // Car alarm: the chance limit (a 0..9 draw must be below it) at an alarm time; 0
  // outside the windows.
  static int CarAlarmChance(float fAlarmTime);
  // Resource key of a spawned zombie from the model, colour and special draws
  // (special -1: no special draw, an ordinary zombie).
  static std::string ZombieResource(int nModel, int nColour, int nSpecial);

  float m_fZombieSpawnCount = 0.0f;
  int32_t m_nZombieSpawnAddCount = 0;
  float m_fAutoMonsterSpawnCount = 0.0f;
  float m_fAutoSpawnUnlimitCount = 0.0f;
  int32_t m_nAutoSpawnUnlimitZombie = 20;
  float m_fCarAlarmTime = 0.0f;

 private:
  // One zombie chosen and placed by the shared draws; none when the ray hit something.
  // With bDrawDistance the distance is drawn between 5 and fDistance.
  GameObjectRef TrySpawnZombie(float fDistance, bool bSpecial, bool bDrawDistance);
  void ConfigureEventZombie(GameObject& zombie, bool bAlarm);
};

}  // namespace gw
