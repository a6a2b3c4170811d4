// gravewick: the desktop game.
//   gravewick                                  play (in a window)
//   gravewick --screenshot FILE --scene NAME [--frames N]
//   gravewick --benchmark N [--scene NAME]
#include "account/save_data.h"
#include "actors/actors_registration.h"
#include "content/content_registration.h"
#include "frontend/frontend_registrations.h"
#include "game/game_registration.h"
#include "lobby/lobby_registration.h"
#include "data/data_manager.h"
#include "net/server_link.h"
#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"
#include "platform/build_info.h"
#include "platform/device/device.h"
#include "platform/files/data_paths.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/ui_library.h"
#include "render/app/desktop_app.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

int main(int argc, char** argv) {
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
  std::optional<std::string> server;
  app.add_option("--server", server, "server address, or none (default: GRAVEWICK_SERVER_URL, then settings.toml)");
  std::optional<int> graphics;
  app.add_option("--graphics", graphics, "graphics level 0-4 (default: the account's, set in the options)")
      ->check(CLI::Range(0, 4));
  std::string ads = "house";
  app.add_option("--ads", ads, "adverts: house (the default), none, fill, fail or close")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  options.sizeGiven = width->count() > 0 || height->count() > 0;
  options.vsync = !noVsync;
  options.audio = !noAudio;
  options.shadows = !noShadows;
  if (options.dataDir.empty()) options.dataDir = gw::render::DefaultDataDir();

  // The server the game reports to: --server, then GRAVEWICK_SERVER_URL, then the
  // shipped settings. A game without a reachable server still plays in full.
  try {
    gw::BuildSettings settings = gw::LoadStartupBuildSettings(gw::DefaultSettingsFile(), server);
    if (settings.eServerLink == gw::ServerLinkMode::e_FAKE) {
      spdlog::error("--server fake is for gravewick-sim; give an address or none");
      return 2;
    }
    gw::InstallServerLink(settings);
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
  gw::Advertising::Instance().SetProvider(std::move(provider));

  // The player's save lives in the data folder; read it before any scene can
  // write it, so the account in play is the player's own. The device identifier
  // sits beside it.
  gw::Device::SetDataFolder(options.dataDir);
  gw::SaveData::SetPathInputs(gw::files::PathInputs::FromEnvironment(options.dataDir));
  // One game per data folder: a second one would save its account over the first one's
  // progress. Refused before anything is read or written, and before any window opens.
  if (const gw::files::FileStatus claim = gw::SaveData::ClaimDataFolder(); !claim) {
    spdlog::error("{}", claim.strError);
    return 3;
  }
  gw::DataManager& data = gw::DataManager::Instance();
  if (!data.GetLoadError().empty()) {
    spdlog::error("{}", data.GetLoadError());
    return 1;
  }
  const gw::SaveLoadResult loaded = data.LoadGame();
  if (loaded.Damaged()) spdlog::warn("the save could not be read: {} {}", loaded.strError, loaded.strMovedTo);
  // A damaged save that could not be set aside is never written over.
  if (loaded.eOutcome != gw::SaveLoadOutcome::e_DamagedKept) {
    options.saveAccount = [] { return gw::DataManager::Instance().SaveGame(); };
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
  return gw::render::RunDesktop(options);
}
