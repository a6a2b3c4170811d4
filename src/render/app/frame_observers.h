#pragma once
// The desktop loop's observers: the screenshot (and the input script's shots)
// and the frame-time benchmark.
#include "render/app/desktop_loop.h"

#include <chrono>
#include <string>
#include <vector>

namespace gw::render {

// Writes the run's last frame as a PNG and each scripted shot beside it, and
// prints their lines ("screenshot FILE scene ...", "shot NAME frame F ...").
class ScreenshotObserver : public FrameObserver {
 public:
  ScreenshotObserver(std::string file, std::string sceneName) : m_strFile(std::move(file)), m_strScene(std::move(sceneName)) {}
  void Drawn(const FrameView& frame) override;
  void Finished(const RunView& run) override;
  int ExitCode() const override { return m_nExitCode; }

 private:
  void Write(const std::string& file, int width, int height);
  std::string m_strFile, m_strScene;
  int m_nExitCode = 0;
};

// Times each frame from the end of the one before to its own end (the swap waits
// for the frame before, so no work hides in the driver's queue), prints the
// summary without the warm-up frames, and for every change of scene the frame
// that drew the new scene, the worst of it and the frames just after, and the
// worst of the frames before (a Loading screen building the next scene ahead):
// scene loads must not stall the picture. The frame's own work (its steps up to
// the draw, without the wait in the swap for the GPU) is given beside it.
class BenchmarkObserver : public FrameObserver {
 public:
  explicit BenchmarkObserver(std::string sceneName, int frames);
  void Drawn(const FrameView& frame) override;
  void Presented(const FrameView& frame) override;
  void Finished(const RunView& run) override;

  // Frames looked at before and after a scene change (the Loading screen lasts 90).
  static constexpr int kBeforeChange = 120, kAfterChange = 10;

 private:
  struct Change {
    int frame;
    std::string from, to;
  };
  std::string m_strScene;
  std::vector<double> m_FrameMs;  // [i] is frame i + 1
  std::vector<double> m_WorkMs;   // of the same frames: their own steps up to the draw
  std::chrono::steady_clock::time_point m_Last;
  std::string m_strShown;         // the scene of the frame before
  std::vector<Change> m_Changes;
};

}  // namespace gw::render
