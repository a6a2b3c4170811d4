#include "render/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace gw::render {
namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// The lifecycle logic runs on events alone, so it is checked without a display.
class WindowLifecycle : public testing::Test {
 protected:
  void SetUp() override {
    m_Window.onLifecycle = [this](Lifecycle l) { m_Seen.push_back(l); };
  }
  void Send(SDL_WindowEventID id) { m_Window.HandleWindowEvent(WindowEvent(id)); }
  Window m_Window;
  std::vector<Lifecycle> m_Seen;
};

TEST_F(WindowLifecycle, LosingFocusPausesOnceAndRegainingResumes) {
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(m_Window.InBackground());
  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(m_Window.InBackground());
  EXPECT_EQ(m_Seen, (std::vector<Lifecycle>{Lifecycle::e_BACKGROUND, Lifecycle::e_FOREGROUND}));
}

TEST_F(WindowLifecycle, MinimisingCountsAsOneTripToTheBackground) {
  // Minimising usually also takes the focus; the game hears it once.
  Send(SDL_WINDOWEVENT_MINIMIZED);
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  // Focus may come back before the window is restored: still in the background.
  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(m_Window.InBackground());
  Send(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(m_Window.InBackground());
  EXPECT_EQ(m_Seen, (std::vector<Lifecycle>{Lifecycle::e_BACKGROUND, Lifecycle::e_FOREGROUND}));
}

TEST_F(WindowLifecycle, RestoringAnUnfocusedWindowStaysPaused) {
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  Send(SDL_WINDOWEVENT_MINIMIZED);
  Send(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(m_Window.InBackground());
  EXPECT_EQ(m_Seen, std::vector<Lifecycle>{Lifecycle::e_BACKGROUND});
}

TEST_F(WindowLifecycle, QuitIsReportedOnce) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  m_Window.HandleWindowEvent(quit);
  m_Window.HandleWindowEvent(quit);
  EXPECT_TRUE(m_Window.QuitRequested());
  EXPECT_EQ(m_Seen, std::vector<Lifecycle>{Lifecycle::e_QUIT});
}

TEST_F(WindowLifecycle, FullscreenKeysToggleEvenBeforeTheWindowOpens) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  m_Window.HandleWindowEvent(key);
  EXPECT_TRUE(m_Window.IsFullscreen());
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  m_Window.HandleWindowEvent(key);
  EXPECT_FALSE(m_Window.IsFullscreen());
  key.key.keysym.mod = KMOD_NONE;  // plain Return is the punch key, not a toggle
  m_Window.HandleWindowEvent(key);
  EXPECT_FALSE(m_Window.IsFullscreen());
}

}  // namespace
}  // namespace gw::render
