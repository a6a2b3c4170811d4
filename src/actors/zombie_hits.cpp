#include "actors/zombie_hits.h"

#include "actors/zombie_manager.h"
#include "platform/core/game_object.h"
#include "platform/log.h"

namespace gw {

namespace {
// The zombie's own damage operations are still being built; until they land the hits
// are logged so a game shows what reached whom.
void DefaultBullet(ZombieManager& z, int nHitPieced) {
  LogInfo("bullet hit {} (hit {})", z.gameObject().name(), nHitPieced);
}
void DefaultBomb(ZombieManager& z) { LogInfo("blast hit {}", z.gameObject().name()); }
void DefaultPunch(ZombieManager& z, int nDamage) { LogInfo("punch hit {} ({})", z.gameObject().name(), nDamage); }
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
