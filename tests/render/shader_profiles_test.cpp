// Every shader compiles and links under both profiles: desktop GL 3.3 core and
// OpenGL ES 3.0, the phone build, which differs only in the header. Mesa's
// software renderer offers both kinds of context under the test's own Xvfb.
#include "render/gl/gl_check.h"
#include "render/gl/shader.h"
#include "xvfb_server.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace gw::render {
namespace {

class ShaderProfiles : public testing::TestWithParam<GlProfile> {
 protected:
  void SetUp() override {
    std::string why;
    if (!m_Server.Start(why)) GTEST_SKIP() << "no X server: " << why;
    setenv("DISPLAY", m_Server.Display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const bool es = GetParam() == GlProfile::e_ES_30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    m_pWindow = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (m_pContext == nullptr) GTEST_SKIP() << "no such context here: " << SDL_GetError();
  }
  void TearDown() override {
    if (m_pContext != nullptr) SDL_GL_DeleteContext(m_pContext);
    if (m_pWindow != nullptr) SDL_DestroyWindow(m_pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  testing_support::XvfbServer m_Server;
  SDL_Window* m_pWindow = nullptr;
  SDL_GLContext m_pContext = nullptr;
};

TEST_P(ShaderProfiles, EveryShaderBuilds) {
  const std::vector<ShaderSource> shaders = BuiltInShaders();
  EXPECT_GE(shaders.size(), 4u);
  for (const ShaderSource& s : shaders) {
    SCOPED_TRACE(s.name);
    ShaderProgram program;
    EXPECT_TRUE(program.Build(s.name, s.vertex, s.fragment, GetParam())) << program.LastError();
  }
  EXPECT_TRUE(GlCheck("shader profile test"));
}

TEST_P(ShaderProfiles, ABrokenShaderIsReportedNotUsed) {
  ShaderProgram program;
  EXPECT_FALSE(program.Build("broken", "void main() { gl_Position = vec4(nope); }", "void main() {}", GetParam()));
  EXPECT_FALSE(program.Valid());
  EXPECT_FALSE(program.LastError().empty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShaderProfiles, testing::Values(GlProfile::e_DESKTOP_33, GlProfile::e_ES_30),
                         [](const testing::TestParamInfo<GlProfile>& info) {
                           return info.param == GlProfile::e_ES_30 ? std::string("Es30") : std::string("Desktop33");
                         });

}  // namespace
}  // namespace gw::render
