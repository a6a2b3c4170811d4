#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 when
// built with GW_USE_GLES), high-DPI aware, resizable, with a fullscreen toggle.
// Focus and minimise changes are reported as going to and coming back from the
// background, the way a phone reports them, so the game can pause and save.
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace gw::render {

enum class Lifecycle { e_BACKGROUND, e_FOREGROUND, e_QUIT };

struct WindowOptions {
  std::string title = "Gravewick";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // screenshots and tests need no visible window
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its context; false with LastError() on failure.
  bool Open(const WindowOptions& options);
  bool IsOpen() const { return m_pWindow != nullptr; }
  const std::string& LastError() const { return m_strError; }

  // Handles every pending event; window events (resize, focus, minimise,
  // quit, the fullscreen keys) are dealt with here; every event but the quit
  // also goes to `onEvent` (the input wants to know when the mouse leaves).
  // Returns false once the user asked to quit.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& onEvent);
  // The window-level part of event handling, exposed so tests can feed events.
  void HandleWindowEvent(const SDL_Event& event);

  // Lets the driver start on what has been drawn, without waiting for it.
  void Flush();
  void SwapBuffers();
  void SetFullscreen(bool on);
  bool IsFullscreen() const { return m_bFullscreen; }

  // Size in screen coordinates (what the mouse reports) and in pixels (what GL draws).
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  int DrawableWidth() const { return m_nDrawableWidth; }
  int DrawableHeight() const { return m_nDrawableHeight; }
  // Pixels per screen coordinate (2 on a typical high-DPI display).
  float PixelScale() const;
  bool InBackground() const { return m_bBackground; }
  bool QuitRequested() const { return m_bQuit; }

  // Called on background/foreground/quit transitions (each transition once).
  std::function<void(Lifecycle)> onLifecycle;
  // Called after the drawable size changed.
  std::function<void(int drawableWidth, int drawableHeight)> onResize;

  SDL_Window* Handle() const { return m_pWindow; }
  std::string RendererName() const;

 private:
  void RefreshSize();
  void SetBackground(bool background);

  SDL_Window* m_pWindow = nullptr;
  void* m_pContext = nullptr;
  std::string m_strError;
  int m_nWidth = 0, m_nHeight = 0, m_nDrawableWidth = 0, m_nDrawableHeight = 0;
  bool m_bFullscreen = false;
  bool m_bBackground = false;
  bool m_bMinimised = false;
  bool m_bFocused = true;
  bool m_bQuit = false;
};

}  // namespace gw::render
