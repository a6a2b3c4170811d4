#pragma once

namespace gw {

// The game's prefabs (zombies, characters, effects, HUD pieces, map pieces, drops, the ending's runway), the sound catalogue and the actors' reflection roots.
// Each program calls this once from its start-up (again is harmless); nothing in this
// layer registers itself.
void RegisterContent();

}  // namespace gw
