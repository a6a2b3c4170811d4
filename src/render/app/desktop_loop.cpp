#include "render/app/desktop_loop.h"

#include "session/game_session.h"

#include "render/app/desktop_settings.h"
#include "render/app/desktop_ui.h"
#include "render/audio/openal_device.h"
#include "render/gl/gl_check.h"
#include "render/gl/render_target.h"
#include "render/input/desktop_input.h"
#include "render/scene/graphics_level.h"
#include "render/ui/ui_renderer.h"
#include "render/window/window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace gw::render {
namespace {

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

DesktopSettings LoadSettings(const std::filesystem::path& file) {
  DesktopSettings settings;
  std::vector<std::string> warnings;
  std::string error;
  if (!settings.Load(file, warnings, error)) spdlog::error("{} (the settings stay at their defaults)", error);
  for (const std::string& w : warnings) spdlog::warn("{}", w);
  return settings;
}

}  // namespace

// Everything that lives while the window is open. GL objects sit in `gpu`, which
// goes before the window takes the context down.
struct DesktopLoop::Parts {
  struct Gpu {
    SceneRenderer scene;
    UiRenderer ui;
    RenderTarget offscreen;                  // the screenshot's surface
  };

  explicit Parts(const DesktopOptions& options)
      : settingsFile(DesktopSettingsFile(options.dataDir)), settings(LoadSettings(settingsFile)), input(settings.bindings) {
    input.SetMouseSensitivity(settings.mouseSensitivity);
  }

  // The player's keys, volumes and window, from settings.toml beside the save.
  std::filesystem::path settingsFile;
  DesktopSettings settings;
  Window window;
  bool ownWindow = false;  // the window opened at the size the player left it
  std::unique_ptr<Gpu> gpu;
  DesktopInput input;
  OpenAlDevice audio;
  int music = 0, shot = 0;  // the built-in scenes' stand-in clips
  std::unique_ptr<DesktopUi> desktopUi;

  // The options' sound and music switches, and the desktop's volume sliders, as last applied.
  bool soundOn = true, musicOn = true;
  float effectsVolume = -1.0f, musicVolume = -1.0f;

  // The frame in flight.
  bool paused = false;
  std::chrono::steady_clock::time_point start, last;
  size_t nextScripted = 0;
  std::vector<std::string> shots;  // the script's shots of this frame
  // The next frame's steps 1 to 5 have run, taking preparedMs; what observers see of
  // the frame last drawn (the next frame's steps may since have changed the canvas).
  bool prepared = false;
  double preparedMs = 0.0;
  FrameView drawn;
  UiCanvas canvas;
  InputFrame in;
  float step = 0.0f;
  RenderScene renderScene;
  DrawList ui;
  MeshLibrary meshes;
  PictureSettings picture;
  SceneStats lastStats;
  int lastUiDraws = 0;

  int SurfaceWidth() const { return gpu->offscreen.Width() > 0 ? gpu->offscreen.Width() : window.DrawableWidth(); }
  int SurfaceHeight() const { return gpu->offscreen.Height() > 0 ? gpu->offscreen.Height() : window.DrawableHeight(); }
};

DesktopLoop::DesktopLoop(const DesktopOptions& options, const LoopMode& mode, std::unique_ptr<DemoScene> scene,
                         std::vector<ScriptedEvent> script)
    : m_Options(options), m_Mode(mode), m_Script(std::move(script)), m_Scene(std::move(scene)) {}

DesktopLoop::~DesktopLoop() {
  // The scene's sounds play on the audio device: the scene goes first.
  if (m_Parts) {
    m_Parts->window.onLifecycle = nullptr;
    m_Parts->input.SetUiHitTest(nullptr);
  }
  m_Scene.reset();
  if (m_Parts) m_Parts->gpu.reset();
  m_Parts.reset();
}

bool DesktopLoop::Open() {
  m_Parts = std::make_unique<Parts>(m_Options);
  Parts& p = *m_Parts;
  const bool offscreen = m_Mode.offscreenWidth > 0;
  WindowOptions wo;
  // The window the player left last time, unless the command line or a scripted run says otherwise.
  p.ownWindow = !m_Mode.scripted && !m_Options.sizeGiven;
  wo.width = p.ownWindow ? p.settings.windowWidth : m_Options.width;
  wo.height = p.ownWindow ? p.settings.windowHeight : m_Options.height;
  wo.fullscreen = m_Options.fullscreen || (!m_Mode.scripted && p.settings.fullscreen);
  wo.vsync = m_Mode.vsync;
  if (!p.window.Open(wo)) {
    std::fprintf(stderr, "gravewick: %s\n", p.window.LastError().c_str());
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  p.gpu = std::make_unique<Parts::Gpu>();
  RendererOptions ro;
  ro.shadows = m_Options.shadows;
  ro.shadowMapSize = m_Options.shadowMapSize;
  if (!p.gpu->scene.Init(ro) || !p.gpu->ui.Init(m_Options.fontDir)) {
    std::fprintf(stderr, "gravewick: the renderer could not start (see the log)\n");
    return false;
  }
  if (offscreen && !p.gpu->offscreen.Create(m_Mode.offscreenWidth, m_Mode.offscreenHeight)) {
    std::fprintf(stderr, "gravewick: cannot create a %dx%d offscreen target\n", m_Mode.offscreenWidth, m_Mode.offscreenHeight);
    return false;
  }

  if (m_Options.audio && !m_Mode.scripted) {
    if (p.audio.Open()) {
      if (!m_Scene->HasOwnSound()) {
        p.music = p.audio.LoadClip(Synth(true, 44100), 44100, 1);
        p.shot = p.audio.LoadClip(Synth(false, 44100), 44100, 1);
        VoiceParams mp;
        mp.channel = AudioChannel::e_MUSIC;
        mp.loop = true;
        mp.volume = 0.25f;
        p.audio.Play(p.music, mp);
      }
      m_Scene->AttachAudio(p.audio);
    } else {
      spdlog::warn("{}; playing silent", p.audio.LastError());
    }
  }
  FollowSoundOptions();

  DesktopUiHooks hooks;
  hooks.applyVolumes = [this] { FollowSoundOptions(); };
  hooks.setFullscreen = [&p](bool on) { p.window.SetFullscreen(on); };
  hooks.setWindowSize = [&p](int w, int h) {
    if (!p.window.IsFullscreen()) SDL_SetWindowSize(p.window.Handle(), w, h);
  };
  p.desktopUi = std::make_unique<DesktopUi>(p.settings, p.input, p.settingsFile.string(), hooks);
  p.window.onLifecycle = [this](Lifecycle l) { OnLifecycle(l); };
  p.input.SetUiHitTest([this](const glm::vec2& at) { return m_Scene->UiAt(at); });
  ResetGlErrorCount();
  p.last = std::chrono::steady_clock::now();
  return true;
}

// The options' sound and music switches are heard at once: what is playing goes
// silent (it keeps running, as the game expects) and comes back when switched on
// again. The desktop's volume sliders scale each channel on top of the switches.
void DesktopLoop::FollowSoundOptions() {
  if (m_Options.session == nullptr) return;
  Parts& p = *m_Parts;
  const auto& account = m_Options.session->Data().GetAccount();
  if (account.m_bSoundOption != p.soundOn || p.settings.effectsVolume != p.effectsVolume) {
    p.soundOn = account.m_bSoundOption;
    p.effectsVolume = p.settings.effectsVolume;
    p.audio.SetChannel(AudioChannel::e_EFFECTS, p.effectsVolume, p.soundOn);
  }
  if (account.m_bMusicOption != p.musicOn || p.settings.musicVolume != p.musicVolume) {
    p.musicOn = account.m_bMusicOption;
    p.musicVolume = p.settings.musicVolume;
    p.audio.SetChannel(AudioChannel::e_MUSIC, p.musicVolume, p.musicOn);
  }
}

void DesktopLoop::OnLifecycle(Lifecycle change) {
  Parts& p = *m_Parts;
  switch (change) {
    case Lifecycle::e_BACKGROUND:
      // What a phone does when the game leaves the screen: stop the clock and
      // keep the player's progress safe.
      p.paused = true;
      m_Scene->OnBackground(true);
      spdlog::info("in the background: game paused");
      if (m_Options.saveAccount && !m_Options.saveAccount()) spdlog::error("the account could not be saved");
      break;
    case Lifecycle::e_FOREGROUND:
      p.paused = false;
      m_Scene->OnBackground(false);
      spdlog::info("back in the foreground");
      break;
    case Lifecycle::e_QUIT:
      if (m_Options.saveAccount && !m_Options.saveAccount()) spdlog::error("the account could not be saved");
      if (!m_Mode.scripted) {
        // The window as the player leaves it opens the same way next time.
        p.settings.fullscreen = p.window.IsFullscreen();
        if (!p.settings.fullscreen && p.ownWindow) {
          p.settings.windowWidth = p.window.Width();
          p.settings.windowHeight = p.window.Height();
        }
        std::string error;
        if (!p.settings.Save(p.settingsFile, error)) spdlog::error("{}", error);
      }
      break;
  }
}

int DesktopLoop::Run() {
  int exitCode = 0;
  if (!Open()) {
    exitCode = 1;
  } else {
    for (int frame = 0; m_Mode.frames < 0 || frame < m_Mode.frames; ++frame) {
      if (!Frame(frame)) break;
    }
    Parts& p = *m_Parts;
    RunView view;
    view.scene = m_Scene.get();
    view.window = &p.window;
    view.frames = m_Mode.frames;
    view.width = p.SurfaceWidth();
    view.height = p.SurfaceHeight();
    view.glErrors = GlErrorCount();
    view.stats = p.lastStats;
    view.uiDrawCalls = p.lastUiDraws;
    view.renderScale = p.picture.scale;
    for (FrameObserver* o : m_Observers) o->Finished(view);
    std::fflush(stdout);
    for (FrameObserver* o : m_Observers) exitCode = std::max(exitCode, o->ExitCode());
    if (view.glErrors != 0) exitCode = 1;
  }
  return exitCode;
}

bool DesktopLoop::Frame(int frame) {
  Parts& p = *m_Parts;
  if (!p.prepared && !Prepare(frame)) return false;
  const auto drawStart = std::chrono::steady_clock::now();
  Draw();
  Show(frame, p.preparedMs + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count());
  p.window.Flush();
  const bool next = m_Mode.frames < 0 || frame + 1 < m_Mode.frames;
  const bool open = !next || Prepare(frame + 1);
  p.prepared = next && open;
  Present();
  return open;
}

bool DesktopLoop::Prepare(int frame) {
  m_Parts->start = std::chrono::steady_clock::now();
  if (!Events()) return false;
  Script(frame);
  Input();
  Update();
  Picture();
  m_Parts->preparedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_Parts->start).count();
  return true;
}

bool DesktopLoop::Events() {
  // Presses go to the sticks the screen shows now.
  Parts& p = *m_Parts;
  UiCanvas zonesCanvas;
  zonesCanvas.pixelWidth = p.SurfaceWidth();
  zonesCanvas.pixelHeight = p.SurfaceHeight();
  const std::array<StickZone, 2> zones = m_Scene->StickZones(zonesCanvas);
  for (int s = 0; s < 2; ++s) p.input.SetStickZone(s, zones[static_cast<size_t>(s)].centre, zones[static_cast<size_t>(s)].radius);
  if (!p.window.PumpEvents([&p](const SDL_Event& e) { p.input.HandleEvent(e); })) return false;
  // The canvas of this frame's surface (a resize just now may have changed it).
  p.canvas = UiCanvas{};
  p.canvas.pixelWidth = p.SurfaceWidth();
  p.canvas.pixelHeight = p.SurfaceHeight();
  p.input.SetCanvas(p.canvas, p.window.PixelScale());
  return true;
}

void DesktopLoop::Script(int frame) {
  Parts& p = *m_Parts;
  while (p.nextScripted < m_Script.size() && m_Script[p.nextScripted].frame <= frame) {
    const ScriptedEvent& e = m_Script[p.nextScripted++];
    switch (e.kind) {
      case ScriptedKind::e_COMMAND: {
        const std::string error = m_Scene->RunCommand(e.command);
        if (!error.empty()) spdlog::warn("input script, frame {}: {}", e.frame, error);
        break;
      }
      case ScriptedKind::e_TOUCH: p.input.SetPointer(0, e.at, e.down); break;
      case ScriptedKind::e_MOUSE: p.input.SetMouseButton(true, e.at, e.down); break;
      case ScriptedKind::e_MOUSE_RIGHT: p.input.SetMouseButton(false, e.at, e.down); break;
      case ScriptedKind::e_MOVE: p.input.SetMouseMotion(e.at); break;
      case ScriptedKind::e_WHEEL: p.input.AddWheel(e.wheel); break;
      case ScriptedKind::e_QUIT: {
        // The same way out as closing the window: the quit event.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
      case ScriptedKind::e_SHOT: p.shots.push_back(e.name); break;
      case ScriptedKind::e_KEY: p.input.SetKey(e.scancode, e.down); break;
    }
  }
}

void DesktopLoop::Input() {
  Parts& p = *m_Parts;
  p.in = p.input.NextFrame();
  if (World* world = m_Scene->EngineWorld()) p.desktopUi->Update(*world, p.in, p.window.IsFullscreen());
  p.step = m_Options.frameStep;
  if (!m_Mode.scripted) {
    p.step = std::min(0.1f, std::chrono::duration<float>(p.start - p.last).count());
    // The game's scenes pause through their own pause menu (Esc presses its button).
    if (p.in.Pressed(GameAction::e_PAUSE) && !m_Scene->HandlesPause()) p.paused = !p.paused;
    if (p.in.Pressed(GameAction::e_FIRE) && p.shot != 0) {
      VoiceParams sp;
      sp.spatialBlend = 0.5f;
      sp.position = m_Scene->PlayerPosition();
      p.audio.Play(p.shot, sp);
    }
    FollowSoundOptions();
    p.audio.Collect();
  }
  p.last = p.start;
}

void DesktopLoop::Update() {
  Parts& p = *m_Parts;
  m_Scene->Update(p.paused ? 0.0f : p.step, p.in);
}

void DesktopLoop::Picture() {
  Parts& p = *m_Parts;
  p.renderScene.Clear();
  p.renderScene.environment = RenderEnvironment{};
  p.ui.Clear();
  m_Scene->Build(p.renderScene, p.ui, p.meshes, p.canvas);
  // The game's screens cost what the account's graphics level allows.
  // The built-in scenes have no account: --graphics, when given, sets their level.
  const int level = m_Scene->GraphicsLevel() >= 0 ? m_Scene->GraphicsLevel() : m_Options.graphicsLevel;
  const GraphicsLevelSettings cost = level >= 0 ? GraphicsLevelFor(level) : GraphicsLevelSettings{};
  if (level >= 0) {
    p.gpu->scene.SetShadowMapSize(cost.shadowMapSize);
    p.gpu->scene.SetSoftShadows(cost.shadowTaps > 1);
    if (!cost.shadows) p.renderScene.environment.shadows = false;
    for (RenderCamera& cam : p.renderScene.cameras) {
      cam.farClip *= cost.drawDistance;
      for (float& cull : cam.layerCull) cull *= cost.drawDistance;
    }
  }
  p.picture = PictureSettings{cost.renderScale, cost.smoothScaleUp, cost.antiAlias};
}

void DesktopLoop::Draw() {
  Parts& p = *m_Parts;
  Parts::Gpu& gpu = *p.gpu;
  const bool offscreen = gpu.offscreen.Width() > 0;
  const int fbw = p.canvas.pixelWidth, fbh = p.canvas.pixelHeight;
  if (offscreen) gpu.offscreen.Bind();
  // A screen whose interface paints over the whole frame (the title's picture) hides
  // its 3D view: it is not drawn at all.
  if (gpu.ui.CoversCanvas(p.ui, p.canvas)) {
    gpu.scene.Skip();
  } else {
    gpu.scene.SetPicture(p.picture);
    gpu.scene.Render(p.renderScene, fbw, fbh);
  }
  gpu.ui.Render(p.ui, p.canvas);
  p.lastStats = gpu.scene.Stats();
  p.lastUiDraws = gpu.ui.DrawCalls();
  // What a scene about to load will draw goes to the GPU ahead of its first frame.
  for (const Model* next : m_Scene->ModelsToPreload()) gpu.scene.Preload(*next);
  for (const std::unique_ptr<Model>& gone : m_Scene->RetiredModels()) gpu.scene.Forget(gone.get());
}

void DesktopLoop::Show(int frame, double workMs) {
  Parts& p = *m_Parts;
  FrameView& view = p.drawn;
  view.frame = frame;
  view.last = m_Mode.frames > 0 && frame == m_Mode.frames - 1;
  view.width = p.canvas.pixelWidth;
  view.height = p.canvas.pixelHeight;
  view.scene = m_Scene.get();
  view.shots = &p.shots;
  view.renderScale = p.picture.scale;
  view.workMs = workMs;
  for (FrameObserver* o : m_Observers) o->Drawn(view);
  p.shots.clear();
  if (p.gpu->offscreen.Width() > 0) p.gpu->offscreen.BlitToWindow(p.window.DrawableWidth(), p.window.DrawableHeight());
}

void DesktopLoop::Present() {
  Parts& p = *m_Parts;
  p.window.SwapBuffers();
  for (FrameObserver* o : m_Observers) o->Presented(p.drawn);
}

}  // namespace gw::render
