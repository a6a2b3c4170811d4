#pragma once

// Where the player's attacks land on a zombie. Bullets, blasts and punches call these;
// each forwards to the zombie's own damage operation. Tests (and tools) may replace a
// route to watch the hits; Reset() puts the game's routes back.

#include <functional>

namespace gw {

class ZombieManager;

struct ZombieHits {
  // A bullet hit: the number of zombies this bullet has hit, this one included. The
  // zombie's damage rate (the weapon's accuracy) is set just before.
  static std::function<void(ZombieManager&, int nHitPieced)> s_Bullet;
  // Caught by an exploding grenade.
  static std::function<void(ZombieManager&)> s_Bomb;
  // A punch of the given strength.
  static std::function<void(ZombieManager&, int nDamage)> s_Punch;

  static void Reset();
};

}  // namespace gw
