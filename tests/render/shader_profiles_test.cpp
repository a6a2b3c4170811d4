// Every shader compiles and links under both profiles: desktop GL 3.3 core and
// OpenGL ES 3.0, the phone build, which differs only in the header. Mesa's
// software renderer offers both kinds of context under the test's own Xvfb.
#include "render/gl/gl_check.h"
#include "render/gl/shader.h"
#include "gl_test_context.h"

#include <gtest/gtest.h>

namespace gw::render {
namespace {

class ShaderProfiles : public testing::TestWithParam<GlProfile> {
 protected:
  void SetUp() override {
    bool broken = false;
    const std::string why = m_Context.Open(GetParam(), broken);
    ASSERT_FALSE(broken) << why;
    if (!why.empty()) GTEST_SKIP() << why;
  }
  TestGlContext m_Context;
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
