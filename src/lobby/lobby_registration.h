#pragma once

namespace gw {

// The lobby's controller and its handlers.
// Each program calls this once from its start-up (again is harmless); nothing in this
// layer registers itself.
void RegisterLobby();

}  // namespace gw
