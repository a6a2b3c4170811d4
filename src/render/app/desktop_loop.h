#pragma once
// The desktop game's loop: one window, one scene, and one frame that always
// runs the same steps in this order:
//
//   1. events   the window's events (close, focus, resize, keys, mouse, pads)
//               reach the input; closing the window ends the loop here
//   2. script   the input script's events due at this frame
//   3. input    the frame's InputFrame; the desktop's own panels take their share
//   4. update   the scene advances by the frame's step (a fixed step in scripted
//               runs, the time since the last frame otherwise; nothing while paused)
//   5. picture  the scene fills the RenderScene and the DrawList, and the
//               graphics level trims what they cost
//   6. draw     the 3D view (into a smaller target when the level says so,
//               scaled up), then the UI over it at full size
//   7. present  observers see the finished frame, the picture goes to the
//               window (from the offscreen target in a screenshot run), and
//               observers hear that it was presented
//
// Steps 1 to 5 of the next frame run between the observers seeing a frame and
// its picture going to the window: a software renderer is still drawing it then,
// and the game's thread would otherwise wait for it with nothing to do.
//
// Screenshots and the benchmark are observers of these steps (frame_observers.h);
// the loop itself knows nothing of either.
#include "render/app/demo_scenes.h"
#include "render/app/desktop_app.h"
#include "render/app/input_script.h"
#include "render/scene/scene_renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gw::render {

class Window;
enum class Lifecycle;

// What observers see of a frame.
struct FrameView {
  int frame = 0;
  bool last = false;                      // the run's last frame
  int width = 0, height = 0;              // pixels of the surface drawn into
  DemoScene* scene = nullptr;
  const std::vector<std::string>* shots = nullptr;  // the script's shots of this frame
  float renderScale = 1.0f;
  // The frame's own steps up to its draw, in milliseconds: without the wait in the
  // swap before (the previous frame's) or after.
  double workMs = 0.0;
};

// What observers see when the run is over.
struct RunView {
  DemoScene* scene = nullptr;
  const Window* window = nullptr;
  int frames = 0;                          // frames the run was asked for
  int width = 0, height = 0;               // of the surface drawn into
  std::uint64_t glErrors = 0;
  SceneStats stats;                        // of the last frame
  int uiDrawCalls = 0;
  float renderScale = 1.0f;
};

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // The frame is drawn and still bound for reading; it has not been presented.
  virtual void Drawn(const FrameView&) {}
  // The frame went to the window.
  virtual void Presented(const FrameView&) {}
  // After the last frame: the observer prints its figures.
  virtual void Finished(const RunView&) {}
  // Non-zero when the observer failed (a file it could not write).
  virtual int ExitCode() const { return 0; }
};

// How the loop runs, beyond the player's options.
struct LoopMode {
  int frames = -1;             // < 0: until the window closes
  // A scripted run (screenshot, benchmark): every frame advances by
  // DesktopOptions::frameStep, the window has the command line's size, no sound
  // plays and no settings are saved.
  bool scripted = false;
  bool vsync = true;
  int offscreenWidth = 0;      // > 0: draw into an offscreen target of this size
  int offscreenHeight = 0;
};

class DesktopLoop {
 public:
  DesktopLoop(const DesktopOptions& options, const LoopMode& mode, std::unique_ptr<DemoScene> scene,
              std::vector<ScriptedEvent> script);
  ~DesktopLoop();
  DesktopLoop(const DesktopLoop&) = delete;
  DesktopLoop& operator=(const DesktopLoop&) = delete;

  // Observers are told in the order they were added; the loop does not own them.
  void AddObserver(FrameObserver& observer) { m_Observers.push_back(&observer); }
  // Opens the window and runs every frame; returns the process exit code.
  int Run();

 private:
  struct Parts;  // what exists only while the window is open
  bool Open();
  bool Frame(int frame);   // false: the window was closed
  bool Prepare(int frame);  // steps 1 to 5; false: the window was closed
  bool Events();  // false: the window was closed
  void Script(int frame);
  void Input();
  void Update();
  void Picture();
  void Draw();
  void Show(int frame, double workMs);  // observers see the drawn frame
  void Present();                       // it goes to the window
  void FollowSoundOptions();
  void OnLifecycle(Lifecycle change);

  DesktopOptions m_Options;
  LoopMode m_Mode;
  std::vector<ScriptedEvent> m_Script;
  std::vector<FrameObserver*> m_Observers;
  std::unique_ptr<Parts> m_Parts;
  std::unique_ptr<DemoScene> m_Scene;  // after m_Parts: it goes first, before the sound device
};

}  // namespace gw::render
