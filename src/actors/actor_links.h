#pragma once

// The few places where actors reach the scene's sound manager and game controller.
// Kept together so an actor can be run in a scene that has neither (title and lobby
// backdrops, tests): every call here is a no-op when its target is missing.

#include <memory>
#include <string_view>

#include "data/enums.h"

namespace gw {

struct AudioClip;
class World;

namespace actor_links {

std::shared_ptr<const AudioClip> LoadClip(std::string_view key);
void PlayClip(const std::shared_ptr<const AudioClip>& clip, bool bLoop);
void PlayZombieHowl(MONSTER_SOUND eType, int nIndex);
void PlayZombieAttack(MONSTER_SOUND eType, int nIndex);
// The game controller on "Main Camera" spawns ordinary zombies around the player;
// false when the scene has no controller.
bool SpawnNormalZombies(World& world, int nCount, float fDistance);
// Pixels per UI unit: the UI world is two units tall from the bottom to the top of
// the screen.
float UiUnitScale(World& world);
// The weapon type of the controller's selected slot; false when there is no controller.
bool ControllerWeaponType(World& world, WEAPON_TYPE* pType);

}  // namespace actor_links
}  // namespace gw

namespace gw {
// Registers the driver roots "PlayerControl" and "ZombieManager" (once per process).
void RegisterActorReflectionRoots();
}  // namespace gw
