#pragma once
// A hidden window with a current GL context of one profile, under the test's own Xvfb
// with Mesa's software renderer: for tests that draw in process.
#include "render/gl/shader.h"
#include "xvfb_server.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace gw::render {

class TestGlContext {
 public:
  TestGlContext() = default;
  TestGlContext(const TestGlContext&) = delete;
  TestGlContext& operator=(const TestGlContext&) = delete;
  ~TestGlContext() {
    if (m_pContext != nullptr) SDL_GL_DeleteContext(m_pContext);
    if (m_pWindow != nullptr) SDL_DestroyWindow(m_pWindow);
    if (m_bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Empty when the context is current, else why there is none: the test skips when
  // there is no X server or no such context here, and fails (`broken`) otherwise.
  std::string Open(GlProfile profile, bool& broken) {
    std::string why;
    broken = false;
    if (!m_Server.Start(why)) return "no X server: " + why;
    broken = true;
    setenv("DISPLAY", m_Server.Display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
    m_bVideo = true;
    const bool es = profile == GlProfile::e_ES_30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    m_pWindow = SDL_CreateWindow("gl test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_pWindow == nullptr) return std::string("no window: ") + SDL_GetError();
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    broken = false;
    if (m_pContext == nullptr) return std::string("no such context here: ") + SDL_GetError();
    return "";
  }

 private:
  testing_support::XvfbServer m_Server;
  bool m_bVideo = false;
  SDL_Window* m_pWindow = nullptr;
  SDL_GLContext m_pContext = nullptr;
};

}  // namespace gw::render
