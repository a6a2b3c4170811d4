#include "render/app/desktop_app.h"

#include "data/data_manager.h"
#include "platform/files/data_paths.h"

#include "render/app/demo_scenes.h"
#include "render/app/desktop_settings.h"
#include "render/app/desktop_ui.h"
#include "render/app/engine_scene.h"
#include "render/audio/openal_device.h"
#include "render/gl/gl_check.h"
#include "render/gl/render_target.h"
#include "render/image/image.h"
#include "render/input/desktop_input.h"
#include "render/scene/graphics_level.h"
#include "render/scene/scene_renderer.h"
#include "render/ui/ui_renderer.h"
#include "render/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace gw::render {
namespace {

// Scripted input: one "FRAME key NAME down|up" or "FRAME pointer X Y down|up"
// per line; blank lines and lines starting with # are skipped. Game scenes also
// take "FRAME combo N" (a combo of N kills is on) and "FRAME result [HITS
// FIRES KILLS ZOMBIES MAXCOMBO]" (the game ends here, with those figures), so
// screenshots can show what a long game leads to.
enum class ScriptedKind { e_KEY, e_TOUCH, e_MOUSE, e_MOUSE_RIGHT, e_MOVE, e_WHEEL, e_QUIT, e_SHOT, e_COMMAND };

struct ScriptedEvent {
  int frame = 0;
  ScriptedKind kind = ScriptedKind::e_KEY;
  int wheel = 0;
  std::string name;  // of a shot
  int scancode = 0;
  glm::vec2 at{0.0f};
  bool down = false;
  std::vector<std::string> command;  // a game command instead of input
};

bool ParseCommand(const std::string& kind, std::istringstream& words, ScriptedEvent& e) {
  e.command = {kind};
  std::string w;
  while (words >> w) e.command.push_back(w);
  const auto numbers = [&](size_t from) {
    for (size_t i = from; i < e.command.size(); ++i) {
      const std::string& n = e.command[i];
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    }
    return true;
  };
  if (kind == "combo") return e.command.size() == 2 && numbers(1);
  return (e.command.size() == 1 || e.command.size() == 6) && numbers(1);
}

bool LoadScript(const std::string& path, std::vector<ScriptedEvent>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the input script";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ScriptedEvent e;
    std::string kind, state;
    words >> e.frame >> kind;
    if (kind == "key") {
      std::string name;
      words >> name >> state;
      e.scancode = ScancodeFromName(name);
      if (e.scancode == 0) {
        error = path + ":" + std::to_string(number) + ": unknown key '" + name + "'";
        return false;
      }
    } else if (kind == "pointer") {
      e.kind = ScriptedKind::e_TOUCH;
      words >> e.at.x >> e.at.y >> state;
    } else if (kind == "mouse") {
      // FRAME mouse X Y [right] down|up
      e.kind = ScriptedKind::e_MOUSE;
      words >> e.at.x >> e.at.y >> state;
      if (state == "right" || state == "left") {
        if (state == "right") e.kind = ScriptedKind::e_MOUSE_RIGHT;
        words >> state;
      }
    } else if (kind == "shot") {
      // FRAME shot NAME: a PNG of that frame beside the screenshot, and the game's state.
      e.kind = ScriptedKind::e_SHOT;
      words >> e.name;
      if (e.name.empty() || e.frame < 0 || e.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
        error = path + ":" + std::to_string(number) + ": expected FRAME shot NAME (letters, digits, - and _)";
        return false;
      }
      out.push_back(e);
      continue;
    } else if (kind == "move" || kind == "wheel" || kind == "quit") {
      if (kind == "move") words >> e.at.x >> e.at.y;
      if (kind == "wheel") words >> e.wheel;
      e.kind = kind == "move" ? ScriptedKind::e_MOVE : kind == "wheel" ? ScriptedKind::e_WHEEL : ScriptedKind::e_QUIT;
      std::string extra;
      if (!words || e.frame < 0 || (words >> extra)) {
        error = path + ":" + std::to_string(number) + ": expected FRAME move X Y, FRAME wheel N or FRAME quit";
        return false;
      }
      out.push_back(e);
      continue;
    } else if (kind == "combo" || kind == "result") {
      e.kind = ScriptedKind::e_COMMAND;
      if (!words || e.frame < 0 || !ParseCommand(kind, words, e)) {
        error = path + ":" + std::to_string(number) + ": expected FRAME combo N or FRAME result [HITS FIRES KILLS ZOMBIES MAXCOMBO]";
        return false;
      }
      out.push_back(e);
      continue;
    } else {
      error = path + ":" + std::to_string(number) +
              ": expected 'key', 'pointer', 'mouse', 'move', 'wheel', 'quit', 'shot', 'combo' or 'result'";
      return false;
    }
    if (!words || (state != "down" && state != "up") || e.frame < 0) {
      error = path + ":" + std::to_string(number) +
              ": expected FRAME key NAME down|up, FRAME pointer X Y down|up or FRAME mouse X Y [right] down|up";
      return false;
    }
    e.down = state == "down";
    out.push_back(e);
  }
  return true;
}

// A short synthesised clip: a decaying noise burst (a shot) or a soft chord (music).
std::vector<std::int16_t> Synth(bool music, int rate) {
  std::vector<std::int16_t> out;
  const int n = music ? rate * 4 : rate / 6;
  out.reserve(static_cast<size_t>(n));
  std::uint32_t seed = 12345u;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v;
    if (music) {
      v = 0.12f * (std::sin(6.2831853f * 110.0f * t) + std::sin(6.2831853f * 164.8f * t) * 0.6f +
                   std::sin(6.2831853f * 220.0f * t) * 0.3f);
    } else {
      seed = seed * 1664525u + 1013904223u;
      const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      v = noise * std::exp(-t * 30.0f) * 0.8f;
    }
    out.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
  }
  return out;
}

}  // namespace

FrameStats SummariseFrameTimes(std::vector<double> ms) {
  FrameStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  const auto rank = [&](double p) {
    const auto k = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size())));
    return ms[std::min(ms.size() - 1, k == 0 ? 0 : k - 1)];
  };
  double total = 0.0;
  for (double v : ms) total += v;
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

int RunDesktop(const DesktopOptions& options) {
  std::unique_ptr<DemoScene> scene = MakeDemoScene(options.scene);
  if (!scene) {
    // Not one of ours: perhaps a scene of the game's registry.
    std::string loadError;
    scene = MakeLoadedEngineScene(options.scene, loadError);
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
  const bool scripted = screenshot || benchmark;

  // The player's keys, volumes and window, from settings.toml beside the save.
  const std::filesystem::path settingsFile = DesktopSettingsFile(options.dataDir);
  DesktopSettings settings;
  {
    std::vector<std::string> warnings;
    std::string error;
    if (!settings.Load(settingsFile, warnings, error)) spdlog::error("{} (the settings stay at their defaults)", error);
    for (const std::string& w : warnings) spdlog::warn("{}", w);
  }

  Window window;
  WindowOptions wo;
  // The window the player left last time, unless the command line or a scripted run says otherwise.
  const bool ownWindow = !scripted && !options.sizeGiven;
  wo.width = ownWindow ? settings.windowWidth : options.width;
  wo.height = ownWindow ? settings.windowHeight : options.height;
  wo.fullscreen = options.fullscreen || (!scripted && settings.fullscreen);
  wo.vsync = options.vsync && !benchmark;
  if (!window.Open(wo)) {
    std::fprintf(stderr, "gravewick: %s\n", window.LastError().c_str());
    return 1;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  int exitCode = 0;
  {
    // Everything that owns GL objects lives in this block, so it is gone
    // before the window takes the context down.
    SceneRenderer sceneRenderer;
    UiRenderer uiRenderer;
    RendererOptions ro;
    ro.shadows = options.shadows;
    ro.shadowMapSize = options.shadowMapSize;
    if (!sceneRenderer.Init(ro) || !uiRenderer.Init(options.fontDir)) {
      std::fprintf(stderr, "gravewick: the renderer could not start (see the log)\n");
      return 1;
    }
    RenderTarget target;
    if (screenshot && !target.Create(options.width, options.height)) {
      std::fprintf(stderr, "gravewick: cannot create a %dx%d offscreen target\n", options.width, options.height);
      return 1;
    }
    DesktopInput input(settings.bindings);
    input.SetMouseSensitivity(settings.mouseSensitivity);

    OpenAlDevice audio;
    int music = 0, shot = 0;
    if (options.audio && !scripted) {
      if (audio.Open()) {
        if (!scene->HasOwnSound()) {
          music = audio.LoadClip(Synth(true, 44100), 44100, 1);
          shot = audio.LoadClip(Synth(false, 44100), 44100, 1);
          VoiceParams mp;
          mp.channel = AudioChannel::e_MUSIC;
          mp.loop = true;
          mp.volume = 0.25f;
          audio.Play(music, mp);
        }
        scene->AttachAudio(audio);
      } else {
        spdlog::warn("{}; playing silent", audio.LastError());
      }
    }

    // The options' sound and music switches are heard at once: what is playing
    // goes silent (it keeps running, as the game expects) and comes back when
    // switched on again.
    // The desktop's volume sliders scale each channel on top of the switches.
    bool soundOn = true, musicOn = true;
    float effectsVolume = -1.0f, musicVolume = -1.0f;
    const auto followSoundOptions = [&] {
      const auto& account = DataManager::Instance().GetAccount();
      if (account.m_bSoundOption != soundOn || settings.effectsVolume != effectsVolume) {
        soundOn = account.m_bSoundOption;
        effectsVolume = settings.effectsVolume;
        audio.SetChannel(AudioChannel::e_EFFECTS, effectsVolume, soundOn);
      }
      if (account.m_bMusicOption != musicOn || settings.musicVolume != musicVolume) {
        musicOn = account.m_bMusicOption;
        musicVolume = settings.musicVolume;
        audio.SetChannel(AudioChannel::e_MUSIC, musicVolume, musicOn);
      }
    };
    followSoundOptions();

    DesktopUiHooks hooks;
    hooks.applyVolumes = followSoundOptions;
    hooks.setFullscreen = [&window](bool on) { window.SetFullscreen(on); };
    hooks.setWindowSize = [&window](int w, int h) {
      if (!window.IsFullscreen()) SDL_SetWindowSize(window.Handle(), w, h);
    };
    DesktopUi desktopUi(settings, input, settingsFile.string(), hooks);

    bool paused = false;
    window.onLifecycle = [&](Lifecycle l) {
      switch (l) {
        case Lifecycle::e_BACKGROUND:
          // What a phone does when the game leaves the screen: stop the clock
          // and keep the player's progress safe.
          paused = true;
          scene->OnBackground(true);
          spdlog::info("in the background: game paused");
          if (options.saveAccount && !options.saveAccount()) spdlog::error("the account could not be saved");
          break;
        case Lifecycle::e_FOREGROUND:
          paused = false;
          scene->OnBackground(false);
          spdlog::info("back in the foreground");
          break;
        case Lifecycle::e_QUIT:
          if (options.saveAccount && !options.saveAccount()) spdlog::error("the account could not be saved");
          if (!scripted) {
            // The window as the player leaves it opens the same way next time.
            settings.fullscreen = window.IsFullscreen();
            if (!settings.fullscreen && ownWindow) {
              settings.windowWidth = window.Width();
              settings.windowHeight = window.Height();
            }
            std::string error;
            if (!settings.Save(settingsFile, error)) spdlog::error("{}", error);
          }
          break;
      }
    };

    RenderScene renderScene;
    std::unique_ptr<RenderTarget> scaledView;  // the 3D view below full resolution
    float renderScale = 1.0f;
    DrawList ui;
    MeshLibrary meshes;
    const float dt = options.frameStep;
    const int frames = benchmark ? options.benchmarkFrames : (screenshot ? std::max(1, options.frames) : -1);
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(std::max(frames, 0)));
    SceneStats lastStats;
    int lastUiDraws = 0;
    ResetGlErrorCount();
    auto last = std::chrono::steady_clock::now();
    auto benchStart = last;
    size_t nextScripted = 0;
    std::vector<std::string> shots;  // scripted shots of this frame
    input.SetUiHitTest([&scene](const glm::vec2& at) { return scene->UiAt(at); });
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      // Presses go to the sticks the screen shows now.
      {
        UiCanvas zonesCanvas;
        zonesCanvas.pixelWidth = screenshot ? target.Width() : window.DrawableWidth();
        zonesCanvas.pixelHeight = screenshot ? target.Height() : window.DrawableHeight();
        const std::array<StickZone, 2> zones = scene->StickZones(zonesCanvas);
        for (int s = 0; s < 2; ++s) input.SetStickZone(s, zones[static_cast<size_t>(s)].centre, zones[static_cast<size_t>(s)].radius);
      }
      if (!window.PumpEvents([&](const SDL_Event& e) { input.HandleEvent(e); })) break;
      const int fbw = screenshot ? target.Width() : window.DrawableWidth();
      const int fbh = screenshot ? target.Height() : window.DrawableHeight();
      UiCanvas canvas;
      canvas.pixelWidth = fbw;
      canvas.pixelHeight = fbh;
      input.SetCanvas(canvas, window.PixelScale());
      while (nextScripted < script.size() && script[nextScripted].frame <= frame) {
        const ScriptedEvent& e = script[nextScripted++];
        switch (e.kind) {
          case ScriptedKind::e_COMMAND: {
            const std::string error = scene->RunCommand(e.command);
            if (!error.empty()) spdlog::warn("input script, frame {}: {}", e.frame, error);
            break;
          }
          case ScriptedKind::e_TOUCH: input.SetPointer(0, e.at, e.down); break;
          case ScriptedKind::e_MOUSE: input.SetMouseButton(true, e.at, e.down); break;
          case ScriptedKind::e_MOUSE_RIGHT: input.SetMouseButton(false, e.at, e.down); break;
          case ScriptedKind::e_MOVE: input.SetMouseMotion(e.at); break;
          case ScriptedKind::e_WHEEL: input.AddWheel(e.wheel); break;
          case ScriptedKind::e_QUIT: {
            // The same way out as closing the window: the quit event.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
          }
          case ScriptedKind::e_SHOT: shots.push_back(e.name); break;
          case ScriptedKind::e_KEY: input.SetKey(e.scancode, e.down); break;
        }
      }
      InputFrame in = input.NextFrame();
      if (World* world = scene->EngineWorld()) desktopUi.Update(*world, in, window.IsFullscreen());
      float step = dt;
      if (!scripted) {
        step = std::min(0.1f, std::chrono::duration<float>(start - last).count());
        // The game's scenes pause through their own pause menu (Esc presses its button).
        if (in.Pressed(GameAction::e_PAUSE) && !scene->HandlesPause()) paused = !paused;
        if (in.Pressed(GameAction::e_FIRE) && shot != 0) {
          VoiceParams sp;
          sp.spatialBlend = 0.5f;
          sp.position = scene->PlayerPosition();
          audio.Play(shot, sp);
        }
        followSoundOptions();
        audio.Collect();
      }
      last = start;
      scene->Update(paused ? 0.0f : step, in);
      renderScene.Clear();
      renderScene.environment = RenderEnvironment{};
      ui.Clear();
      scene->Build(renderScene, ui, meshes, canvas);
      // The game's screens cost what the account's graphics level allows.
      // The built-in scenes have no account: --graphics, when given, sets their level.
      const int level = scene->GraphicsLevel() >= 0 ? scene->GraphicsLevel() : options.graphicsLevel;
      const GraphicsLevelSettings cost = level >= 0 ? GraphicsLevelFor(level) : GraphicsLevelSettings{};
      if (level >= 0) {
        sceneRenderer.SetShadowMapSize(cost.shadowMapSize);
        sceneRenderer.SetSoftShadows(cost.shadowTaps > 1);
        if (!cost.shadows) renderScene.environment.shadows = false;
        for (RenderCamera& cam : renderScene.cameras) {
          cam.farClip *= cost.drawDistance;
          for (float& cull : cam.layerCull) cull *= cost.drawDistance;
        }
      }
      renderScale = cost.renderScale;
      if (screenshot) target.Bind();
      const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbw) * renderScale)));
      const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbh) * renderScale)));
      if (sw < fbw || sh < fbh) {
        if (!scaledView || scaledView->Width() != sw || scaledView->Height() != sh) {
          scaledView = std::make_unique<RenderTarget>();
          if (!scaledView->Create(sw, sh)) scaledView.reset();
        }
      }
      if (scaledView && (sw < fbw || sh < fbh)) {
        scaledView->Bind();
        sceneRenderer.Render(renderScene, sw, sh);
        scaledView->BlitTo(screenshot ? target.Framebuffer() : 0u, fbw, fbh);
        if (screenshot) target.Bind();
      } else {
        sceneRenderer.Render(renderScene, fbw, fbh);
      }
      uiRenderer.Render(ui, canvas);
      lastStats = sceneRenderer.Stats();
      lastUiDraws = uiRenderer.DrawCalls();
      for (const std::unique_ptr<Model>& gone : scene->RetiredModels()) sceneRenderer.Forget(gone.get());
      for (const std::string& name : shots) {
        if (!screenshot) continue;
        const std::filesystem::path file = std::filesystem::path(options.screenshot).parent_path() / (name + ".png");
        std::string error;
        if (!WritePng(file.string(), ReadFramebuffer(fbw, fbh), error)) {
          std::fprintf(stderr, "gravewick: %s\n", error.c_str());
          exitCode = 1;
        }
        std::printf("shot %s frame %d %s\n", name.c_str(), frame, scene->StateLine().c_str());
      }
      shots.clear();
      if (screenshot && frame == frames - 1) {
        const Image image = ReadFramebuffer(fbw, fbh);
        std::string error;
        if (!WritePng(options.screenshot, image, error)) {
          std::fprintf(stderr, "gravewick: %s\n", error.c_str());
          exitCode = 1;
        }
      }
      if (screenshot) {
        target.BlitToWindow(window.DrawableWidth(), window.DrawableHeight());
      }
      window.SwapBuffers();
      if (frame == 0 && options.onFirstFrame) options.onFirstFrame();
      if (benchmark) {
        // A frame lasts from its start to the next one's: the swap waits for
        // the frame before it, so the driver's queue cannot hide any work.
        const auto now = std::chrono::steady_clock::now();
        if (frame > 0) frameMs.push_back(std::chrono::duration<double, std::milli>(now - benchStart).count());
        benchStart = now;
        if (frame % 60 == 0 && !frameMs.empty()) {
          char line[96];
          std::snprintf(line, sizeof line, "frame %d  %.1f ms", frame, frameMs.back());
          scene->status = line;
        }
      }
    }
    const std::uint64_t glErrors = GlErrorCount();
    if (screenshot) {
      const glm::vec3 p = scene->PlayerPosition();
      std::printf("screenshot %s scene %s frames %d size %dx%d gl_errors %llu render_scale %.3f triangles %d player %.3f %.3f %.3f status %s\n",
                  options.screenshot.c_str(), options.scene.c_str(), frames, target.Width(), target.Height(),
                  static_cast<unsigned long long>(glErrors), static_cast<double>(renderScale), lastStats.triangles,
                  static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z), scene->status.c_str());
    }
    if (benchmark) {
      // The first frames upload meshes and warm caches; leave them out.
      const size_t warm = std::min<size_t>(frameMs.size() / 10, 30);
      const FrameStats s = SummariseFrameTimes(std::vector<double>(frameMs.begin() + static_cast<long>(warm), frameMs.end()));
      std::printf("benchmark scene %s frames %zu size %dx%d zombies_on_screen %d renderer \"%s\"\n",
                  options.scene.c_str(), frameMs.size() - warm, window.DrawableWidth(), window.DrawableHeight(),
                  lastStats.posedOnMainCamera, window.RendererName().c_str());
      std::printf("fps %.1f median_ms %.2f p90_ms %.2f p99_ms %.2f draw_calls %d ui_draw_calls %d triangles %d gl_errors %llu\n",
                  s.fps, s.medianMs, s.p90Ms, s.p99Ms, lastStats.drawCalls, lastUiDraws, lastStats.triangles,
                  static_cast<unsigned long long>(glErrors));
    }
    std::fflush(stdout);
    if (glErrors != 0) exitCode = 1;
    // The scene's sounds play on the audio device: the scene goes first.
    window.onLifecycle = nullptr;
    input.SetUiHitTest(nullptr);
    scene.reset();
  }
  return exitCode;
}

}  // namespace gw::render
