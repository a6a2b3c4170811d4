#pragma once

namespace gw {

// The actors' prefabs (bullets, punches, grenades).
// Each program calls this once from its start-up (again is harmless); nothing in this
// layer registers itself.
void RegisterActors();

}  // namespace gw
