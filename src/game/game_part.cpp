/*
 * Reaches the world through GameControl, which the header only forward-declares.
 */
#include "game/game_part.h"

#include "game/game_control.h"

namespace gw {

World& GamePart::world() const { return m_Game.world(); }

}  // namespace gw
