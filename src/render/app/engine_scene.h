#pragma once
// Scenes that run on the engine itself: its world steps every frame and the
// desktop draws whatever the world holds, through the same adapters the game
// scenes will use. "engine" is a built-in test world (boxes, capsules, a
// player capsule the controls move, a main and a minimap camera and a few UI
// widgets); any other name is loaded from the engine's scene registry.
#include "render/app/demo_scenes.h"

#include <memory>
#include <string>

namespace gw {
class GameSession;
}

namespace gw::render {

class OpenAlDevice;

std::unique_ptr<DemoScene> MakeEngineTestScene(GameSession& session);

// What a game scene asked for by name sets up: "Infinity" an infinity game (a ranking
// game already chosen stays one), "Day01" … "Day25" a story game of that day. Other
// names change nothing. Returns whether the name is a game scene's.
bool SetUpGameFromSceneName(const std::string& name, int& gameMode, int& day);
// The survivors and the zombie kinds side by side, for close-ups.
std::unique_ptr<DemoScene> MakeCastScene(GameSession& session);
// A registered engine scene by name; nullptr with `error` when it cannot load.
// Every scene's world is lent the session's services.
std::unique_ptr<DemoScene> MakeLoadedEngineScene(const std::string& name, GameSession& session, std::string& error);

}  // namespace gw::render
