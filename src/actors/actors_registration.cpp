/*
 * Passes actor start-up registration on to the combat prefabs.
 */
#include "actors/actors_registration.h"

#include "actors/combat_prefabs.h"

namespace gw {

void RegisterActors() { RegisterCombatPrefabs(); }

}  // namespace gw
