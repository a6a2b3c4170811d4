#pragma once

namespace gw {

class GameControl;

// One topic of a game (screens, clock, spawner, weapons, items, results, adverts): it owns
// that topic's fields and reaches the rest of the game through the controller that owns it.
class GamePart {
 public:
  explicit GamePart(GameControl& game) : m_Game(game) {}
  GamePart(const GamePart&) = delete;
  GamePart& operator=(const GamePart&) = delete;

 protected:
  GameControl& m_Game;
};

}  // namespace gw
