#include "actors/zombie_hits.h"

#include "actors/zombie_manager.h"

namespace gw {

namespace {
// Every hit lands on the zombie's own damage rules; tests swap these to watch the hits.
void DefaultBullet(ZombieManager& z, int nHitPieced) { z.SetDamage(nHitPieced); }
void DefaultBomb(ZombieManager& z) { z.SetBombDamage(); }
void DefaultPunch(ZombieManager& z, int nDamage) { z.SetPunchDamage(nDamage); }
}  // namespace

std::function<void(ZombieManager&, int)> ZombieHits::s_Bullet = DefaultBullet;
std::function<void(ZombieManager&)> ZombieHits::s_Bomb = DefaultBomb;
std::function<void(ZombieManager&, int)> ZombieHits::s_Punch = DefaultPunch;

void ZombieHits::Reset() {
  s_Bullet = DefaultBullet;
  s_Bomb = DefaultBomb;
  s_Punch = DefaultPunch;
}

}  // namespace gw
