#pragma once

// The benchmark's game: the shipped Infinity map with exactly 90 ordinary zombies
// chasing a character who runs in a wide circle and cannot die. Shared by the
// wall-clock benchmark and the fixed-frame profiling driver.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "session/game_session.h"

namespace gw {
class GameControl;
}

namespace gw::bench {

constexpr int kZombies = 90;

struct InfinityGame {
  std::unique_ptr<GameSession> session;  // before the world: it outlives it
  std::unique_ptr<World> world;
  GameControl* control = nullptr;
  std::int64_t frames = 0;
};

// Registers the prefabs, the controller and the UI layouts (once per process).
void RegisterGameContent();
// Builds the game; `zombieColliders` false switches the zombies' colliders off. Returns
// false with `error` set when the scene cannot be set up.
bool StartInfinityGame(InfinityGame& game, bool zombieColliders, std::string* error);
// One frame, the character's stick turning a little each time.
void StepInfinityGame(InfinityGame& game);

}  // namespace gw::bench
