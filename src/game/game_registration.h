#pragma once

namespace gw {

// The game scene's controller and the ending's, with their handlers.
// Each program calls this once from its start-up (again is harmless); nothing in this
// layer registers itself.
void RegisterGame();

}  // namespace gw
