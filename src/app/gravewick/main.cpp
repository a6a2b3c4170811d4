// gravewick: the desktop game.
//   gravewick                                  play (in a window)
//   gravewick --screenshot FILE --scene NAME [--frames N]
//   gravewick --benchmark N [--scene NAME]
#include "account/save_data.h"
#include "actors/actors_registration.h"
#include "content/content_registration.h"
#include "frontend/frontend_registrations.h"
#include "frontend/title_scene.h"
#include "game/game_registration.h"
#include "lobby/lobby_registration.h"
#include "data/data_manager.h"
#include "platform/ads/ad_providers.h"
#include "platform/build_info.h"
#include "platform/clock/clock.h"
#include "platform/encoding/date_time.h"
#include "platform/device/device.h"
#include "platform/files/data_paths.h"
#include "platform/random/random.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/ui_library.h"
#include "render/app/desktop_app.h"
#include "render/ui/sprite_atlas.h"
#include "session/game_session.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace {

// Milliseconds from the start of this process (as the kernel records it) to now: what
// a player waits from launching the game. The kernel keeps the start in clock ticks
// since boot, so the figure is good to a tick (10 ms on most systems).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1.0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  const auto mainEntered = std::chrono::steady_clock::now();
  const double msBeforeMain = MsSinceProcessStart();
  // The log goes to stderr: stdout carries the screenshot and benchmark results.
  spdlog::set_default_logger(spdlog::stderr_color_mt("gravewick"));

  gw::render::DesktopOptions options;
  options.fontDir = GW_FONT_DIR;
  CLI::App app{"Gravewick, the desktop game"};
  app.add_option("--scene", options.scene, "scene to show");
  app.add_option("--screenshot", options.screenshot, "write a PNG of the scene and quit");
  app.add_option("--frames", options.frames, "frames to run before the screenshot")->check(CLI::Range(1, 100000));
  app.add_option("--benchmark", options.benchmarkFrames, "render N frames and print the frame times")
      ->check(CLI::Range(1, 1000000));
  CLI::Option* width = app.add_option("--width", options.width, "window width")->check(CLI::Range(64, 16384));
  CLI::Option* height = app.add_option("--height", options.height, "window height")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", options.fullscreen, "start full screen (F11 or Alt+Enter toggles)");
  app.add_option("--data-dir", options.dataDir, "folder of saves and settings");
  app.add_option("--font-dir", options.fontDir, "folder of the TrueType fonts");
  app.add_option("--input-script", options.inputScript, "scripted input (FRAME key NAME down|up per line)");
  app.add_option("--shadow-size", options.shadowMapSize, "shadow map size in texels")->check(CLI::Range(256, 4096));
  app.add_option("--step", options.frameStep, "seconds of play per frame of a screenshot or benchmark run")
      ->check(CLI::Range(0.001, 0.25));
  bool night = false;
  app.add_flag("--night", night, "story days start at night (screenshots and tests)");
  bool noVsync = false, noAudio = false, noShadows = false;
  app.add_flag("--no-shadows", noShadows, "draw without shadows (slow machines)");
  app.add_flag("--no-vsync", noVsync, "do not wait for the display");
  app.add_flag("--no-audio", noAudio, "play silent");
  bool benchStartup = false;
  app.add_flag("--bench-startup", benchStartup,
               "start as a player does (window and sound), print the time to the first frame and quit");
  std::optional<std::string> server;
  app.add_option("--server", server, "server address, or none (default: GRAVEWICK_SERVER_URL, then settings.toml)");
  std::optional<int> graphics;
  app.add_option("--graphics", graphics, "graphics level 0-4 (default: the account's, set in the options)")
      ->check(CLI::Range(0, 4));
  std::string ads = "house";
  app.add_option("--ads", ads, "adverts: house (the default), none, fill, fail or close")->capture_default_str();
  // A run that repeats: the random service's seed and a local clock that holds still
  // (tests and screenshots; a player's game follows the system clock).
  std::optional<std::uint64_t> seed;
  app.add_option("--seed", seed, "seed of the random service");
  std::string clock;
  app.add_option("--clock", clock, "local time held for the whole run, ISO-8601 (default: the system clock)");
  CLI11_PARSE(app, argc, argv);
  // The interface pictures decode while the save is read and the window opens.
  gw::render::SpriteAtlas::Prefetch(gw::render::AtlasDir());
  if (seed) gw::Random::Seed(*seed);
  if (!clock.empty()) {
    const std::optional<gw::DateTime> at = gw::ParseIsoDateTime(clock, gw::DateTimeKind::Local);
    if (!at) {
      spdlog::error("--clock {}: not an ISO-8601 date-time", clock);
      return 2;
    }
    gw::Clock::Set(*at);
  }
  options.sizeGiven = width->count() > 0 || height->count() > 0;
  options.vsync = !noVsync;
  options.audio = !noAudio;
  options.shadows = !noShadows;
  if (options.dataDir.empty()) options.dataDir = gw::render::DefaultDataDir();

  // The server the game reports to: --server, then GRAVEWICK_SERVER_URL, then the
  // shipped settings. A game without a reachable server still plays in full.
  gw::BuildSettings settings;
  try {
    settings = gw::LoadStartupBuildSettings(gw::DefaultSettingsFile(), server);
    if (settings.eServerLink == gw::ServerLinkMode::e_FAKE) {
      spdlog::error("--server fake is for gravewick-sim; give an address or none");
      return 2;
    }
  } catch (const std::exception& e) {
    spdlog::error("{}", e.what());
    return 2;
  }

  // Every rewarded advert and interstitial the lobby and the game ask for can be
  // watched on the desktop: the house advert shows them. Tests choose `none` or a script.
  std::unique_ptr<gw::AdProvider> provider = gw::MakeAdProvider(ads);
  if (!provider) {
    spdlog::error("--ads {}: expected house, none, fill, fail or close", ads);
    return 2;
  }

  // The player's save lives in the data folder; read it before any scene can
  // write it, so the account in play is the player's own. The device identifier
  // sits beside it.
  gw::Device::SetDataFolder(options.dataDir);
  gw::SaveData::SetPathInputs(gw::files::PathInputs::FromEnvironment(options.dataDir));
  // One game per data folder: a second one would save its account over the first one's
  // progress. Refused before anything is read or written, and before any window opens.
  if (const gw::files::FileStatus claim = gw::SaveData::ClaimDataFolder(); !claim) {
    spdlog::error("{}", claim.strError);
    // A player who started the game from an icon has no terminal: tell them in a box.
    // Screenshots, benchmarks and scripted runs are tools and tests, which read stderr
    // and must never wait for a click (without a display the box fails at once).
    if (options.screenshot.empty() && options.benchmarkFrames == 0 && options.inputScript.empty() && !benchStartup) {
      std::string text = claim.strError + ".";
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Gravewick is already running", text.c_str(), nullptr);
    }
    return 3;
  }
  // This run's session: the tables, the account in play and its save, the adverts and the
  // server link. Every world the window plays is lent it.
  gw::GameSession session;
  gw::DataManager& data = session.Data();
  if (!data.GetLoadError().empty()) {
    spdlog::error("{}", data.GetLoadError());
    return 1;
  }
  session.LinkServer(settings);
  session.UseAdProvider(std::move(provider));
  options.session = &session;
  const gw::SaveLoadResult loaded = data.LoadGame();
  if (loaded.Damaged()) spdlog::warn("the save could not be read: {} {}", loaded.strError, loaded.strMovedTo);
  // By the time the title reads the save the damaged file is set aside: it tells the player.
  gw::TellDamagedSaveAtTitle(loaded);
  // A damaged save that could not be set aside is never written over.
  if (loaded.eOutcome != gw::SaveLoadOutcome::e_DamagedKept) {
    options.saveAccount = [&data] { return data.SaveGame(); };
  }

  if (graphics) data.GetAccount().m_nGraphics = options.graphicsLevel = *graphics;

  // Which half of a story day the game scenes play; the lobby sets it before a game.
  data.m_bNight = night;

  // What the game's scenes are made of, one call per layer: controllers, handlers,
  // prefabs, the sound catalogue and reflection roots. The UI layouts come from the
  // shipped assets.
  gw::RegisterActors();
  gw::RegisterContent();
  gw::RegisterFrontend();
  gw::RegisterGame();
  gw::RegisterLobby();
  const std::string uiError = gw::UiLibrary::Instance().LoadDirectory(std::string(gw::ShippedAssetsDir()) + "/ui");
  if (!uiError.empty()) spdlog::error("{}", uiError);
  if (benchStartup) {
    // The scene a player first waits for; --scene names another.
    if (app.count("--scene") == 0) options.scene = "Title";
    const auto windowAsked = std::chrono::steady_clock::now();
    options.onFirstFrame = [=] {
      const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
      const auto now = std::chrono::steady_clock::now();
      std::printf("startup scene %s first_frame_ms %.1f before_main_ms %.1f game_setup_ms %.1f window_to_frame_ms %.1f\n",
                  options.scene.c_str(), MsSinceProcessStart(), msBeforeMain, ms(mainEntered, windowAsked),
                  ms(windowAsked, now));
      std::fflush(stdout);
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
  }
  return gw::render::RunDesktop(options);
}
