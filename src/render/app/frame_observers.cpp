/*
 * Watches a running scene and reports on it, either by saving PNG screenshots or by timing frames.
 * Both observers collect their data through per-frame callbacks and print one summary to stdout
 * when the run finishes. The benchmark takes scene names in Drawn and times in Presented, and
 * Finished joins the two by frame number, so frames must arrive numbered from 0 without gaps.
 */
#include "render/app/frame_observers.h"

#include "platform/core/world.h"
#include "render/image/image.h"
#include "render/window/window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace gw::render {
namespace {

// A scene without an engine world gives an empty name, which the report prints as "-".
std::string SceneOf(DemoScene& scene) {
  const World* world = scene.EngineWorld();
  return world != nullptr ? world->sceneName() : std::string();
}

}  // namespace

void ScreenshotObserver::Write(const std::string& file, int width, int height) {
  std::string error;
  if (!WritePng(file, ReadFramebuffer(width, height), error)) {
    std::fprintf(stderr, "gravewick: %s\n", error.c_str());
    // A failed write doesn't stop the run. The code stays 1 even if later shots succeed, since
    // nothing here sets it back.
    m_nExitCode = 1;
  }
}

void ScreenshotObserver::Drawn(const FrameView& frame) {
  for (const std::string& name : *frame.shots) {
    // Named shots land beside the main screenshot: with "out/a.png", a shot "door" becomes
    // "out/door.png". A bare file name has an empty parent path, so the shot goes to the working
    // directory.
    const std::filesystem::path file = std::filesystem::path(m_strFile).parent_path() / (name + ".png");
    Write(file.string(), frame.width, frame.height);
    std::printf("shot %s frame %d %s\n", name.c_str(), frame.frame, frame.scene->StateLine().c_str());
  }
  if (frame.last) Write(m_strFile, frame.width, frame.height);
}

void ScreenshotObserver::Finished(const RunView& run) {
  const glm::vec3 p = run.scene->PlayerPosition();
  std::printf("screenshot %s scene %s frames %d size %dx%d gl_errors %llu render_scale %.3f triangles %d player %.3f %.3f %.3f status %s\n",
              m_strFile.c_str(), m_strScene.c_str(), run.frames, run.width, run.height,
              static_cast<unsigned long long>(run.glErrors), static_cast<double>(run.renderScale), run.stats.triangles,
              static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z), run.scene->status.c_str());
}

BenchmarkObserver::BenchmarkObserver(std::string sceneName, int frames)
    : m_strScene(std::move(sceneName)), m_Last(std::chrono::steady_clock::now()) {
  // A negative count would turn into a huge size_t and make reserve throw, hence the clamp to 0.
  m_FrameMs.reserve(static_cast<size_t>(std::max(frames, 0)));
  m_WorkMs.reserve(static_cast<size_t>(std::max(frames, 0)));
}

void BenchmarkObserver::Drawn(const FrameView& frame) {
  // A scene change happens inside a frame's update, and that frame draws the new
  // scene. (By the time a frame is presented, the next one has updated.)
  const std::string shown = SceneOf(*frame.scene);
  // Frame 0 has no earlier scene to compare with, so it only records the name.
  if (frame.frame > 0 && shown != m_strShown) m_Changes.push_back({frame.frame, m_strShown, shown});
  m_strShown = shown;
}

void BenchmarkObserver::Presented(const FrameView& frame) {
  const auto now = std::chrono::steady_clock::now();
  // Frame 0 has no previous present to measure from and only sets m_Last. Both lists grow
  // together, so one index means the same frame in each.
  if (frame.frame > 0) {
    m_FrameMs.push_back(std::chrono::duration<double, std::milli>(now - m_Last).count());
    m_WorkMs.push_back(frame.workMs);
  }
  m_Last = now;
  if (frame.frame % 60 == 0 && !m_FrameMs.empty()) {
    char line[96];
    std::snprintf(line, sizeof line, "frame %d  %.1f ms", frame.frame, m_FrameMs.back());
    frame.scene->status = line;
  }
}

void BenchmarkObserver::Finished(const RunView& run) {
  // The first frames upload meshes and warm caches; leave them out.
  const size_t warm = std::min<size_t>(m_FrameMs.size() / 10, 30);
  const FrameStats s = SummariseFrameTimes(std::vector<double>(m_FrameMs.begin() + static_cast<long>(warm), m_FrameMs.end()));
  std::printf("benchmark scene %s frames %zu size %dx%d zombies_on_screen %d renderer \"%s\"\n", m_strScene.c_str(),
              m_FrameMs.size() - warm, run.window->DrawableWidth(), run.window->DrawableHeight(), run.stats.posedOnMainCamera,
              run.window->RendererName().c_str());
  std::printf("fps %.1f median_ms %.2f p90_ms %.2f p99_ms %.2f draw_calls %d ui_draw_calls %d triangles %d gl_errors %llu\n",
              s.fps, s.medianMs, s.p90Ms, s.p99Ms, run.stats.drawCalls, run.uiDrawCalls, run.stats.triangles,
              static_cast<unsigned long long>(run.glErrors));
  // Frame f lasted m_FrameMs[f - 1].
  const auto worst = [](const std::vector<double>& ms, int from, int to) {
    double w = 0.0;
    // Clamps the range to frames that were timed. For a change at frame 1 the "before" range ends
    // at 0, so the loop never runs and 0 is printed.
    for (int f = std::max(1, from); f <= to && static_cast<size_t>(f) <= ms.size(); ++f) w = std::max(w, ms[static_cast<size_t>(f - 1)]);
    return w;
  };
  for (const Change& c : m_Changes) {
    const int f = c.frame;
    std::printf("scene_change %s %s frame %d change_ms %.2f worst_after_ms %.2f worst_before_ms %.2f work_ms %.2f "
                "worst_work_after_ms %.2f worst_work_before_ms %.2f\n",
                c.from.empty() ? "-" : c.from.c_str(), c.to.empty() ? "-" : c.to.c_str(), f, worst(m_FrameMs, f, f),
                worst(m_FrameMs, f, f + kAfterChange), worst(m_FrameMs, f - kBeforeChange, f - 1), worst(m_WorkMs, f, f),
                worst(m_WorkMs, f, f + kAfterChange), worst(m_WorkMs, f - kBeforeChange, f - 1));
  }
}

}  // namespace gw::render
