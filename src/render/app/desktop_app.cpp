/*
 * Turns the run options into one run of the desktop loop. The scene is resolved first and the
 * input script read next, so a bad name or script ends with exit code 2 before a loop exists.
 * Screenshot, benchmark and first-frame reporting hang on the loop as observers, and the loop's
 * own result becomes the exit code.
 */
#include "render/app/desktop_app.h"

#include "platform/files/data_paths.h"

#include "render/app/demo_scenes.h"
#include "render/app/desktop_loop.h"
#include "render/app/engine_scene.h"
#include "render/app/frame_observers.h"
#include "render/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace gw::render {

FrameStats SummariseFrameTimes(std::vector<double> ms) {
  FrameStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  // Expects sorted times. With 4 frames the median takes ceil(2.0) = 2, so index 1, and p99 takes
  // ceil(3.96) = 4, so index 3; the clamps keep the index inside the list.
  const auto rank = [&](double p) {
    const auto k = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size())));
    return ms[std::min(ms.size() - 1, k == 0 ? 0 : k - 1)];
  };
  double total = 0.0;
  for (double v : ms) total += v;
  // Frames over total time, not the inverse of the median: 10, 10 and 40 ms give 50 fps although
  // the median is 10 ms.
  s.fps = total > 0.0 ? 1000.0 * static_cast<double>(ms.size()) / total : 0.0;
  s.medianMs = rank(0.5);
  s.p90Ms = rank(0.9);
  s.p99Ms = rank(0.99);
  return s;
}

std::string DefaultDataDir() {
  // The same folder rule as the save file, so settings and saves sit side by side.
  return files::DataDirectory(files::PathInputs::FromEnvironment()).string();
}

namespace {

// Tells the caller once the first frame is on the screen (start-up timing).
class FirstFrameObserver : public FrameObserver {
 public:
  explicit FirstFrameObserver(std::function<void()> onFirstFrame) : m_OnFirstFrame(std::move(onFirstFrame)) {}
  void Presented(const FrameView& frame) override {
    if (frame.frame == 0 && m_OnFirstFrame) m_OnFirstFrame();
  }

 private:
  std::function<void()> m_OnFirstFrame;
};

}  // namespace

int RunDesktop(const DesktopOptions& options) {
  std::unique_ptr<DemoScene> scene = MakeDemoScene(options.scene, options.session);
  if (!scene) {
    // Not one of ours: perhaps a scene of the game's registry.
    std::string loadError = "the game's scenes need a session";
    if (options.session != nullptr) scene = MakeLoadedEngineScene(options.scene, *options.session, loadError);
    if (!scene) {
      std::string names;
      for (const std::string& n : DemoSceneNames()) names += " " + n;
      std::fprintf(stderr, "gravewick: unknown scene '%s' (%s; built-in:%s)\n", options.scene.c_str(),
                   loadError.c_str(), names.c_str());
      return 2;
    }
  }
  std::vector<ScriptedEvent> script;
  if (!options.inputScript.empty()) {
    std::string error;
    if (!LoadScript(options.inputScript, script, error)) {
      std::fprintf(stderr, "gravewick: %s\n", error.c_str());
      return 2;
    }
  }
  const bool screenshot = !options.screenshot.empty();
  const bool benchmark = options.benchmarkFrames > 0;
  LoopMode mode;
  mode.scripted = screenshot || benchmark;
  // Waiting for the display would cap the measured frame times, so a benchmark ignores the vsync
  // option.
  mode.vsync = options.vsync && !benchmark;
  // The benchmark's count wins when both modes are asked for. A screenshot needs at least one
  // frame, and -1 stands for a window with no set frame count.
  mode.frames = benchmark ? options.benchmarkFrames : (screenshot ? std::max(1, options.frames) : -1);
  if (screenshot) {
    mode.offscreenWidth = options.width;
    mode.offscreenHeight = options.height;
  }
  DesktopLoop loop(options, mode, std::move(scene), std::move(script));
  ScreenshotObserver shots(options.screenshot, options.scene);
  BenchmarkObserver frameTimes(options.scene, mode.frames);
  if (screenshot) loop.AddObserver(shots);
  if (benchmark) loop.AddObserver(frameTimes);
  FirstFrameObserver firstFrame(options.onFirstFrame);
  if (options.onFirstFrame) loop.AddObserver(firstFrame);
  return loop.Run();
}

}  // namespace gw::render
