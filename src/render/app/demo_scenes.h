#pragma once
// Scenes the desktop shows on its own: a test scene of boxes and capsules, a
// busy street of the game's own zombies (the benchmark), its night and day-over
// looks, a UI sampler and the runway. They serve the screenshot and benchmark
// modes and the tests.
#include "render/app/desktop_controls.h"
#include "render/input/input_state.h"
#include "content/mesh/mesh_library.h"
#include "render/scene/render_scene.h"
#include "render/ui/draw_list.h"
#include "render/ui/ui_canvas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw {
class World;
}  // namespace gw

namespace gw {
class GameSession;
}

namespace gw::render {

class OpenAlDevice;

class DemoScene {
 public:
  virtual ~DemoScene() = default;
  virtual void Update(float dt, const InputFrame& input) = 0;
  // Fills the frame's scene and UI (both cleared by the caller).
  virtual void Build(RenderScene& scene, DrawList& ui, MeshLibrary& meshes, const UiCanvas& canvas) = 0;
  // Where the player's character stands (scripted-input checks).
  virtual glm::vec3 PlayerPosition() const { return glm::vec3(0.0f); }
  // Zombies in the scene (the benchmark reports it).
  virtual int ZombieCount() const { return 0; }
  // The window went to the background (true) or came back (false). Engine
  // scenes stop their clock there, as the game's pause does.
  virtual void OnBackground(bool background) { (void)background; }
  // Scenes on the engine play their sounds through the desktop's device.
  virtual void AttachAudio(OpenAlDevice&) {}
  // True for scenes with their own music and effects (the game's scenes); the
  // desktop's stand-in tune and shot are for the built-in scenes only.
  virtual bool HasOwnSound() const { return false; }
  // True for scenes whose own screens pause (the game's pause menu); the built-in
  // scenes stop their clock while the pause key has them paused.
  virtual bool HandlesPause() const { return false; }
  // A game command of an input script ("combo 7", "result ..."); returns what
  // went wrong, empty when it was carried out.
  virtual std::string RunCommand(const std::vector<std::string>& words) {
    return "'" + (words.empty() ? std::string() : words.front()) + "' needs a game scene";
  }
  // The touch sticks of what is on screen now. The built-in scenes keep theirs in
  // the bottom corners, where they draw them.
  virtual std::array<StickZone, 2> StickZones(const UiCanvas&) {
    return {StickZone{{170.0f, 560.0f}, 130.0f}, StickZone{{1110.0f, 560.0f}, 130.0f}};
  }
  // The account's graphics level the game's screens are drawn at (0 to 4); -1 for
  // the built-in scenes, which follow the command line's shadow options.
  virtual int GraphicsLevel() const { return -1; }
  // Whether a press at a canvas point lands on the screen's UI (it then never grabs a stick).
  virtual bool UiAt(const glm::vec2&) { return false; }
  // Models the scene no longer uses (their GPU copies must be freed first).
  virtual std::vector<std::unique_ptr<Model>> RetiredModels() { return {}; }
  // Models built ahead for a scene about to load, to be put on the GPU this frame.
  virtual std::vector<const Model*> ModelsToPreload() { return {}; }
  // The engine world of the game's scenes (the desktop adds its own screens to it).
  virtual World* EngineWorld() { return nullptr; }
  // What a test wants to know of the game at a scripted shot ("scene Lobby mode 0 ...").
  virtual std::string StateLine() const { return {}; }
  // A line the desktop shows in the corner (frame rate and such).
  std::string status;
};

// nullptr for an unknown name, and for the scenes on an engine world ("street", "night",
// "dayover", "engine", "cast") without the session their world is lent.
std::unique_ptr<DemoScene> MakeDemoScene(std::string_view name, GameSession* session = nullptr);
std::vector<std::string> DemoSceneNames();

// The main camera of a game scene: above and behind the character at the
// fixed offset, looking down the scene's fixed angle, culling at 36 units.
RenderCamera FollowCamera(const glm::vec3& target, const glm::vec3& offset);

}  // namespace gw::render
