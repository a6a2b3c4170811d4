/*
 * Gathers the registrations of both scene controllers into one explicit call.
 */
#include "game/game_registration.h"

#include "game/game_control.h"

namespace gw {

void RegisterGameEnding();  // game_ending_reflect.cpp

void RegisterGame() {
  RegisterGameControl();
  RegisterGameEnding();
}

}  // namespace gw
