#pragma once

namespace gw {

class GameControl;
class World;

// One topic of a game (screens, clock, spawner, weapons, items, results, adverts): it owns
// that topic's fields and reaches the rest of the game through the controller that owns it,
// and what the program lent (the data manager, adverts, sound) through the game's world.
class GamePart {
 public:
  explicit GamePart(GameControl& game) : m_Game(game) {}
  GamePart(const GamePart&) = delete;
  GamePart& operator=(const GamePart&) = delete;

 protected:
  // The world the game plays in: DataOf(world()), AdvertsOf(world()), SoundManager::Of(world()).
  World& world() const;

  GameControl& m_Game;
};

}  // namespace gw
