/*
 * Passes the lobby's single registration call on to its scene.
 */
#include "lobby/lobby_registration.h"

#include "lobby/lobby_scene.h"

namespace gw {

void RegisterLobby() { RegisterLobbyScene(); }

}  // namespace gw
