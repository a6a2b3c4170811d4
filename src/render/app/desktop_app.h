#pragma once
// The desktop game's run modes: the interactive window, a screenshot of a
// scene after N frames, and the frame-time benchmark.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gw {
class GameSession;
}

namespace gw::render {

struct DesktopOptions {
  // The run's session (tables, account, adverts, server link): lent to every world the
  // window plays; the game's scenes need it.
  GameSession* session = nullptr;
  std::string scene = "CompanyLogo";  // the game starts where a player meets it
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool sizeGiven = false;      // --width/--height given: the saved window size is not used
  bool vsync = true;
  std::string dataDir;         // the user's save and settings folder
  std::string fontDir;         // fonts (the Debian truetype folder by default)
  std::string screenshot;      // write a PNG of the scene and quit
  int frames = 3;              // frames to run before the screenshot
  float frameStep = 1.0f / 60.0f;  // seconds a screenshot or benchmark frame advances the game
  int benchmarkFrames = 0;     // > 0: time this many frames and print the figures
  std::string inputScript;     // scripted input: "frame:key:down|up" lines (tests)
  bool audio = true;
  // Called when the window goes to the background or the game quits, like a
  // phone game sent away. Set once the game has loaded the player's account;
  // left empty, nothing is written (a save nobody loaded must not be replaced).
  std::function<bool()> saveAccount;
  bool shadows = true;
  int shadowMapSize = 512;     // a new account's graphics level draws this size too
  int graphicsLevel = -1;      // >= 0: the built-in scenes are drawn at this graphics level
  std::function<void()> onFirstFrame;  // once the first frame is on the screen (start-up timing)
};

// Frame-time figures of a benchmark run.
struct FrameStats {
  double fps = 0.0;
  double medianMs = 0.0, p90Ms = 0.0, p99Ms = 0.0;
};
// Nearest-rank percentiles over the frame times (milliseconds).
FrameStats SummariseFrameTimes(std::vector<double> frameMs);

// Runs the chosen mode; returns the process exit code (0 success). Prints the
// result lines of the screenshot and benchmark modes to stdout.
int RunDesktop(const DesktopOptions& options);

// The folder for the user's saves and settings: --data-dir, else
// $XDG_DATA_HOME/gravewick, else ~/.local/share/gravewick.
std::string DefaultDataDir();

}  // namespace gw::render
