#pragma once

#include <string>

#include "data/enums.h"

namespace gw {

class World;

// What dealt a hit to a zombie: only bullet hits count towards the hit rate.
enum class ZombieHitBy { Bullet, Blast, Punch };

// A zombie's death as the game credits it: what killed it and what it was.
struct ZombieKill {
  ZombieHitBy eBy = ZombieHitBy::Bullet;
  MONSTER_CLASS eClass = MONSTER_CLASS::e_NORMAL;
};

// What actors tell the game they are played in, and the little they ask of it. The game's
// controller implements this; it is the scene controller of every game scene, so an
// actor reaches it through its world without knowing the game layer. Scenes without a
// game (title and lobby backdrops, tests) have none, and the actor then goes on alone.
class GameReports {
 public:
  virtual ~GameReports() = default;

  // A zombie came into the game (it counts towards the kill rate and the spawn gate).
  virtual void OnZombieSpawned() = 0;
  // A hit landed on a live zombie (a bullet only when it did damage); it steps the combo.
  virtual void OnZombieHit(ZombieHitBy eBy) = 0;
  // A zombie died of the hit just reported: score, experience, gold and the kill count.
  virtual void OnZombieKilled(const ZombieKill& kill) = 0;
  // A zombie called more of its kind: spawn this many ordinary zombies round the player.
  virtual void OnZombiesCalled(int nCount, float fDistance) = 0;
  // A dropped item was picked up: true when the game put it in an item slot (then it
  // does not go to the inventory).
  virtual bool OnItemPickedUp(int nItemID) = 0;
  // An ammunition box was picked up.
  virtual void OnAmmunitionBox() = 0;
  // Money was picked up: gold and free cash earned in this game.
  virtual void OnMoneyPickedUp(int nGold, int nFreeCash) = 0;
  // A bullet left a gun (the hit rate counts them).
  virtual void OnShotFired() = 0;
  // A line for the instant-message strip of the HUD.
  virtual void OnInstantMessage(const std::string& strMessage) = 0;
  // The weapon type of the selected weapon slot.
  virtual WEAPON_TYPE SelectedWeaponType() const = 0;
};

// The game of this world: its scene controller when that is a game, else none.
GameReports* GameReportsOf(const World& world);

}  // namespace gw
