#pragma once

// The game's prefabs: resource key -> builder, registered once at start-up (and again
// harmlessly). Zombies, the four characters, the movement pad, the zombie health bar and
// damage number, the effects, and the map pieces the scene files place.

#include <string>
#include <vector>

#include "platform/scene/prefab_registry.h"

namespace gw::content {

// Every prefab below and the sound catalogue; call once at start-up, before the
// first game scene loads (again is harmless).
void RegisterContentPrefabs();

// The same, but keys a program has registered itself (test stand-ins) are kept; this is
// what RegisterContent (content/content_registration.h) runs.
void RegisterMissingContentPrefabs();

// The runway and the aeroplane of the ending, unless a program registered its own.
void RegisterMissingEndingPrefabs();

// Registers a builder, or leaves an existing one alone inside RegisterMissingContentPrefabs.
void AddPrefab(std::string key, PrefabBuilder builder);

void RegisterZombiePrefabs();
void RegisterCharacterPrefabs();
void RegisterEffectPrefabs();
void RegisterHudPrefabs();
void RegisterMapPrefabs();

// "SimpleZombies_01" ... "SimpleZombies_Police": the seven ordinary models.
const std::vector<std::string>& OrdinaryZombieModels();
// "_Blue", "_Green", "_Grey".
const std::vector<std::string>& ZombieColourSuffixes();
// The 21 keys "Monster/<model><colour>".
std::vector<std::string> OrdinaryZombieKeys();
// Ordinary models that use the female voices (engine layer 26).
bool IsFemaleModel(const std::string& model);

// Character resource per character slot 0..3 ("Character/Player_04" ...), and the
// engine layer (voice set) of each.
const char* CharacterResource(int nSlot);
int CharacterLayer(int nSlot);

// "Map/Car_Sedan_Red" ...: the cars the maps park.
std::vector<std::string> CarKeys();

// The effect keys the actors create.
const std::vector<std::string>& EffectKeys();

}  // namespace gw::content
