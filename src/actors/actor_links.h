#pragma once

// The few places where actors reach the scene's sound manager and game controller.
// Kept together so an actor can be run in a scene that has neither (title and lobby
// backdrops, tests): every call here is a no-op when its target is missing; the sound
// manager is made on first use.

#include <memory>
#include <string_view>

#include "data/enums.h"

namespace gw {

struct AudioClip;
class World;

namespace actor_links {

// On the sound manager of the actor's world.
std::shared_ptr<const AudioClip> LoadClip(World& world, std::string_view key);
void PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop);
void PlayZombieHowl(World& world, MONSTER_SOUND eType, int nIndex);
void PlayZombieAttack(World& world, MONSTER_SOUND eType, int nIndex);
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
