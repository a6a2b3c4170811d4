// The world's picture on its way to the frame (anti-aliased, scaled up, or left out
// when the interface covers it), drawn for real by Mesa's software renderer under the
// test's own Xvfb and read back.
#include "render/gl/render_target.h"
#include "render/scene/scene_renderer.h"
#include "render/ui/ui_renderer.h"
#include "gl_test_context.h"

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace gw::render {
namespace {

class Picture : public testing::Test {
 protected:
  void SetUp() override {
    bool broken = false;
    const std::string why = m_Context.Open(GlProfile::e_DESKTOP_33, broken);
    ASSERT_FALSE(broken) << why;
    if (!why.empty()) GTEST_SKIP() << why;
  }
  TestGlContext m_Context;
};

constexpr int kWidth = 160, kHeight = 120;

// A pale box seen from straight above, turned so its edges cross the pixel rows
// at a slant, on a dark background: without anti-aliasing every pixel is one of
// two colours.
RenderScene TiltedBox(MeshLibrary& meshes) {
  RenderScene scene;
  scene.environment.shadows = false;
  scene.environment.fog = false;
  scene.environment.lightDirection = glm::vec3(0.0f, -1.0f, 0.0f);
  scene.environment.ambient = glm::vec3(0.3f);
  scene.environment.lightColour = glm::vec3(0.7f);
  const glm::quat turn = glm::angleAxis(glm::radians(17.0f), glm::vec3(0, 1, 0));
  scene.Add(meshes.Get("Box"), WorldMatrix(glm::vec3(0.0f), turn, glm::vec3(5.0f, 1.0f, 5.0f)), glm::vec4(1.0f));
  RenderCamera cam;
  cam.orthographic = true;
  cam.orthographicSize = 4.0f;
  cam.position = glm::vec3(0.0f, 10.0f, 0.0f);
  cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // looking down
  cam.background = glm::vec4(0.05f, 0.05f, 0.08f, 1.0f);
  cam.fog = false;
  scene.cameras.push_back(cam);
  return scene;
}

std::vector<std::uint8_t> ReadFrame(const RenderTarget& frame) {
  std::vector<std::uint8_t> px(static_cast<size_t>(frame.Width() * frame.Height() * 4));
  frame.Bind();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame.Width(), frame.Height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

int Green(const std::vector<std::uint8_t>& px, int x, int y) { return px[static_cast<size_t>((y * kWidth + x) * 4 + 1)]; }

TEST_F(Picture, EdgesAreBlendedOnlyWithAntiAliasingAndFlatAreasKeepTheirColour) {
  RenderTarget frame;
  ASSERT_TRUE(frame.Create(kWidth, kHeight));
  SceneRenderer renderer;
  RendererOptions options;
  options.shadows = false;
  ASSERT_TRUE(renderer.Init(options));
  MeshLibrary meshes;
  const RenderScene scene = TiltedBox(meshes);

  struct Case {
    const char* name;
    PictureSettings picture;
    bool blended;  // pixels between the two colours along the edges
  };
  const Case cases[] = {
      {"full size, straight", {1.0f, true, false}, false},
      {"full size, anti-aliased", {1.0f, true, true}, true},
      {"three quarters, plain scale-up", {0.75f, false, false}, false},
      {"three quarters, anti-aliased scale-up", {0.75f, true, true}, true},
      {"half, plain scale-up", {0.5f, false, false}, false},
  };
  std::vector<std::uint8_t> straight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);  // anything left undrawn shows as magenta
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.SetPicture(c.picture);
    renderer.Render(scene, kWidth, kHeight);
    const std::vector<std::uint8_t> px = ReadFrame(frame);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const int dark = Green(px, 2, 2), pale = Green(px, kWidth / 2, kHeight / 2);
    ASSERT_GT(pale - dark, 100) << "the box fills the middle, the background the corners";
    int between = 0, magenta = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      const int g = px[i + 1];
      if (px[i] > 200 && g < 30 && px[i + 2] > 200) ++magenta;
      if (g > dark + 12 && g < pale - 12) ++between;
    }
    EXPECT_EQ(magenta, 0) << "the whole frame is drawn";
    if (c.blended) {
      // The box's four slanted edges are some 300 pixels long: most get a blend.
      EXPECT_GT(between, 150);
    } else {
      EXPECT_LT(between, 10);
    }
    if (c.picture.scale == 1.0f && !c.picture.antiAlias) straight = px;
    if (c.picture.scale == 1.0f && c.picture.antiAlias) {
      // Away from the edges the anti-aliased picture is the straight one, exactly.
      ASSERT_FALSE(straight.empty());
      for (int y : {4, kHeight / 2, kHeight - 5}) {
        for (int x : {4, kWidth / 2, kWidth - 5}) {
          if ((x == kWidth / 2) != (y == kHeight / 2)) continue;  // corners and the middle
          const size_t i = static_cast<size_t>((y * kWidth + x) * 4);
          EXPECT_EQ(px[i + 1], straight[i + 1]) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Picture, TheInterfaceCoversTheViewOnlyWithAnOpaqueWholeFramePicture) {
  UiRenderer ui;
  ASSERT_TRUE(ui.Init(""));
  UiCanvas canvas;  // 1280x720
  const glm::vec2 whole(1280.0f, 720.0f);
  const glm::vec4 opaque(0.1f, 0.1f, 0.1f, 1.0f);
  struct Case {
    const char* name;
    std::function<void(DrawList&)> add;
    bool covers;
  };
  const Case cases[] = {
      {"an opaque rectangle over the frame", [&](DrawList& l) { l.AddRect({0, 0}, whole, opaque); }, true},
      {"a larger one", [&](DrawList& l) { l.AddRect({-50, -50}, whole + 100.0f, opaque); }, true},
      {"a see-through rectangle", [&](DrawList& l) { l.AddRect({0, 0}, whole, glm::vec4(0.1f, 0.1f, 0.1f, 0.95f)); }, false},
      {"a rectangle a unit short", [&](DrawList& l) { l.AddRect({0, 0}, whole - glm::vec2(1, 0), opaque); }, false},
      {"a clipped rectangle",
       [&](DrawList& l) {
         l.AddRect({0, 0}, whole, opaque);
         l.ClipFrom(l.Size() - 1, {0, 0}, {640, 720});
       },
       false},
      {"the title's picture", [&](DrawList& l) { l.AddSprite("title_bg", {0, 0}, whole); }, true},
      {"the title's picture half filled",
       [&](DrawList& l) { l.AddSprite("title_bg", {0, 0}, whole, glm::vec4(1.0f), 0.5f, FillMethod::e_HORIZONTAL); },
       false},
      {"the title's picture fading", [&](DrawList& l) { l.AddSprite("title_bg", {0, 0}, whole, glm::vec4(1, 1, 1, 0.5f)); },
       false},
      {"a picture with see-through pixels", [&](DrawList& l) { l.AddSprite("title_logo", {0, 0}, whole); }, false},
      {"a picture the atlas does not have", [&](DrawList& l) { l.AddSprite("no_such_picture_here", {0, 0}, whole); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    list.AddText("words", {0, 0}, whole, 24.0f);  // text never covers
    c.add(list);
    list.AddSprite("title_logo", {100, 100}, {200, 100});  // what follows does not matter
    EXPECT_EQ(ui.CoversCanvas(list, canvas), c.covers);
  }
}

}  // namespace
}  // namespace gw::render
