#pragma once

// The attack objects the game controller creates: "Bullet/bullet_pistol",
// "Bullet/bullet_shotgun", "Bullet/bullet_rifle", "Bullet/bullet_sniper", "Bullet/punch"
// and "Bullet/Grenade". Registered at start-up by the program's registrations; calling
// again is harmless.

#include <string>
#include <vector>

namespace gw {

void RegisterCombatPrefabs();
const std::vector<std::string>& CombatPrefabKeys();

}  // namespace gw
