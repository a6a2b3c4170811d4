/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into size, fullscreen, focus
 * and quit state. After Open succeeds, the caller runs PumpEvents regularly; it passes each event
 * through HandleWindowEvent first and reports when to stop. Sizes are kept both in window units
 * and in drawable pixels, which differ on high-density screens, and RefreshSize updates both.
 * Minimising and losing focus merge into one background state, and onLifecycle hears only its
 * changes.
 */
#include "render/window/window.h"

#include "render/gl/gl_check.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace gw::render {

// The context goes before its window and the video system last. After a failed Open both pointers
// are null and the video system is already stopped, so it is not stopped twice.
Window::~Window() {
  if (m_pContext != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
  if (m_pWindow != nullptr) SDL_DestroyWindow(m_pWindow);
  if (m_pWindow != nullptr || m_pContext != nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    m_strError = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
#ifdef GW_USE_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // The high-DPI flag is what allows the drawable to have more pixels than the window has units.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_pWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
  if (m_pWindow == nullptr) {
    m_strError = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  m_pContext = SDL_GL_CreateContext(m_pWindow);
  // Each failure undoes the steps before it, which leaves nothing for the destructor.
  if (m_pContext == nullptr) {
    m_strError = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext));
  // Late swap tearing first; plain vsync where it is not offered.
  if (options.vsync) {
    // SDL returns nonzero when the driver does not offer the interval -1.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  m_bFullscreen = options.fullscreen;
  RefreshSize();
  GlCheck("context creation");
  spdlog::info("window {}x{} (drawable {}x{}), {}", m_nWidth, m_nHeight, m_nDrawableWidth, m_nDrawableHeight,
               RendererName());
  return true;
}

// glGetString needs a current context, so an unopened window gives an empty string; a null answer
// shows as "?".
std::string Window::RendererName() const {
  if (m_pContext == nullptr) return {};
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

void Window::RefreshSize() {
  if (m_pWindow == nullptr) return;
  const int oldW = m_nDrawableWidth, oldH = m_nDrawableHeight;
  SDL_GetWindowSize(m_pWindow, &m_nWidth, &m_nHeight);
  SDL_GL_GetDrawableSize(m_pWindow, &m_nDrawableWidth, &m_nDrawableHeight);
  // One resize can bring several events, so the callback runs only when the drawable size really
  // differs.
  if ((oldW != m_nDrawableWidth || oldH != m_nDrawableHeight) && onResize) {
    onResize(m_nDrawableWidth, m_nDrawableHeight);
  }
}

// Drawable pixels per window unit: 2560 over 1280 gives 2. A width of zero gives 1 and avoids the
// division.
float Window::PixelScale() const {
  if (m_nWidth <= 0) return 1.0f;
  return static_cast<float>(m_nDrawableWidth) / static_cast<float>(m_nWidth);
}

void Window::SetBackground(bool background) {
  if (background == m_bBackground) return;
  m_bBackground = background;
  if (onLifecycle) onLifecycle(background ? Lifecycle::e_BACKGROUND : Lifecycle::e_FOREGROUND);
}

void Window::HandleWindowEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    // The flag is never cleared here, so a second quit event does not call onLifecycle again.
    if (!m_bQuit) {
      m_bQuit = true;
      if (onLifecycle) onLifecycle(Lifecycle::e_QUIT);
    }
    return;
  }
  // Key repeats are ignored, or holding F11 would keep switching back and forth.
  if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
    const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
    if (e.key.keysym.sym == SDLK_F11 || altEnter) SetFullscreen(!m_bFullscreen);
    return;
  }
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshSize();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      m_bMinimised = true;
      SetBackground(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      m_bMinimised = false;
      RefreshSize();
      // A restored window without focus stays in the background; likewise, focus gained while
      // minimised does not bring it to the foreground.
      SetBackground(!m_bFocused);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_bFocused = false;
      SetBackground(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_bFocused = true;
      SetBackground(m_bMinimised);
      break;
    default:
      break;
  }
}

// Empties the whole queue even after a quit. onEvent receives everything except SDL_QUIT,
// including the keys that switch fullscreen, and sees it after the window's own state is updated.
bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& onEvent) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    HandleWindowEvent(e);
    const bool windowOnly = e.type == SDL_QUIT;
    if (!windowOnly && onEvent) onEvent(e);
  }
  return !m_bQuit;
}

void Window::Flush() {
  if (m_pWindow != nullptr) glFlush();
}

void Window::SwapBuffers() {
  if (m_pWindow != nullptr) SDL_GL_SwapWindow(m_pWindow);
}

void Window::SetFullscreen(bool on) {
  // Before Open this only stores the flag, and Open overwrites it with options.fullscreen.
  if (m_pWindow == nullptr) {
    m_bFullscreen = on;
    return;
  }
  if (SDL_SetWindowFullscreen(m_pWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  // Changed only after SDL succeeds, so the next toggle starts from the real state.
  m_bFullscreen = on;
  RefreshSize();
}

}  // namespace gw::render
