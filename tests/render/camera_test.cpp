/*
 * Tests the camera maths and the choice of main camera on plain values, without opening a window
 * or drawing. Points go through WorldToViewport to check handedness and aim, and spheres through
 * IsVisible with a combined view and projection matrix. The rest covers cull distances, pixel
 * rectangles and the pick among several cameras.
 */
#include "render/app/demo_scenes.h"
#include "render/scene/camera_math.h"
#include "render/scene/scene_renderer.h"

#include <gtest/gtest.h>

namespace gw::render {
namespace {

// A camera at the origin looking along +z (the game's forward).
RenderCamera Forward() {
  // Position and rotation keep their defaults, so the tests using this also rely on those being
  // the origin and +z. The far plane is fixed at 100 because the cull distances below are compared
  // with it.
  RenderCamera c;
  c.farClip = 100.0f;
  return c;
}

TEST(CameraMath, TheLeftHandedWorldIsNotMirroredOnScreen) {
  const RenderCamera c = Forward();
  // Ahead of the camera and to its right (+x) must land right of centre.
  const glm::vec3 ahead = WorldToViewport(c, 16.0f / 9.0f, {0, 0, 10});
  const glm::vec3 right = WorldToViewport(c, 16.0f / 9.0f, {2, 0, 10});
  const glm::vec3 up = WorldToViewport(c, 16.0f / 9.0f, {0, 2, 10});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  // The third component is the distance ahead in world units, not a 0..1 depth value.
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(right.x, 0.5f);
  EXPECT_GT(up.y, 0.5f);
}

TEST(CameraMath, EulerRotationFollowsTheGameConventions) {
  // Positive pitch looks down and yaw 90 turns +z to +x. The last row fixes the order, pitch first
  // and then yaw: pitching about the world's x axis after the yaw would leave the forward at (1,
  // 0, 0).
  struct Case {
    float pitch, yaw;
    glm::vec3 forward;
  } cases[] = {{0, 0, {0, 0, 1}}, {0, 90, {1, 0, 0}}, {0, 270, {-1, 0, 0}}, {90, 0, {0, -1, 0}},
               {45, 90, {0.70710678f, -0.70710678f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
    const glm::vec3 f = EulerRotation(c.pitch, c.yaw, 0) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, c.forward.x, 1e-5f);
    EXPECT_NEAR(f.y, c.forward.y, 1e-5f);
    EXPECT_NEAR(f.z, c.forward.z, 1e-5f);
  }
}

TEST(CameraMath, CullDistancesPerLayer) {
  RenderCamera c = Forward();
  c.layerCull[3] = 8.0f;
  c.layerCull[4] = 500.0f;  // beyond the far plane: the far plane wins
  // Layer 0 was given no distance of its own, so the far plane applies. Layer 32, past the last
  // bit of a 32-bit mask, gets the same answer.
  EXPECT_FLOAT_EQ(CullDistance(c, 0), 100.0f);
  EXPECT_FLOAT_EQ(CullDistance(c, 3), 8.0f);
  EXPECT_FLOAT_EQ(CullDistance(c, 4), 100.0f);
  EXPECT_FLOAT_EQ(CullDistance(c, 32), 100.0f);
  RenderCamera near = Forward();
  near.layerCull.fill(36.0f);
  EXPECT_FLOAT_EQ(FarthestCull(near), 36.0f);
}

TEST(CameraMath, VisibilityRespectsMaskDistanceAndFrustum) {
  RenderCamera c = Forward();
  c.layerCull.fill(36.0f);
  // Clears bit 5 alone, so the masked row, which has the same sphere as the first one, can only be
  // hidden by its layer.
  c.cullingMask = ~(1u << 5);
  const glm::mat4 vp = ProjectionMatrix(c, 16.0f / 9.0f) * ViewMatrix(c);
  struct Case {
    const char* what;
    int layer;
    glm::vec3 centre;
    float radius;
    bool visible;
  } cases[] = {{"ahead", 0, {0, 0, 10}, 0.5f, true},
               {"behind", 0, {0, 0, -10}, 0.5f, false},
               {"past the cull distance", 0, {0, 0, 40}, 0.5f, false},
               {"large enough to reach into the cull distance", 0, {0, 0, 40}, 5.0f, true},
               {"far off to the side", 0, {60, 0, 10}, 0.5f, false},
               {"straddling the side plane", 0, {9, 0, 5}, 4.0f, true},
               {"masked layer", 5, {0, 0, 10}, 0.5f, false},
               {"invalid layer", 40, {0, 0, 10}, 0.5f, false}};
  // The radius counts towards the 36 unit limit: at 40 units a radius of 5 reaches in to 35 and is
  // visible, while 0.5 reaches only 39.5. Layer 40 has to be turned away before the mask test,
  // since shifting a 32-bit value by 40 is undefined.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(IsVisible(c, vp, k.layer, k.centre, k.radius), k.visible);
  }
}

TEST(CameraMath, ViewportsMapToPixelsAndClamp) {
  RenderCamera c;
  // Sizes drop their fraction: 0.18 * 1280 = 230.4 becomes 230. A negative origin moves to 0 and
  // keeps the size, so the last row still yields 640 by 360 rather than an empty overlap.
  struct Case {
    glm::vec4 viewport;
    PixelRect expected;
  } cases[] = {{{0, 0, 1, 1}, {0, 0, 1280, 720}},
               {{0.8f, 0.7f, 0.18f, 0.27f}, {1024, 504, 230, 194}},
               {{0.9f, 0.9f, 0.5f, 0.5f}, {1152, 648, 128, 72}},  // runs off the edge: cut at it
               {{-1, -1, 0.5f, 0.5f}, {0, 0, 640, 360}}};
  for (const Case& k : cases) {
    c.viewport = k.viewport;
    const PixelRect r = ViewportPixels(c, 1280, 720);
    EXPECT_EQ(r.x, k.expected.x);
    EXPECT_EQ(r.y, k.expected.y);
    EXPECT_EQ(r.width, k.expected.width);
    EXPECT_EQ(r.height, k.expected.height);
  }
}

TEST(CameraMath, FollowCameraSitsAtTheOffsetLookingAtTheTarget) {
  const glm::vec3 target(-75.0f, 0.0f, 146.0f);
  const RenderCamera c = FollowCamera(target, {9, 10, 0});
  // The offset is in world axes and added as it is, which puts the camera at (-66, 10, 146), about
  // 13.5 units from the target and well inside the 36 unit cull distance.
  EXPECT_EQ(c.position, target + glm::vec3(9, 10, 0));
  EXPECT_FLOAT_EQ(FarthestCull(c), 36.0f);
  const glm::vec3 onScreen = WorldToViewport(c, 16.0f / 9.0f, target);
  EXPECT_NEAR(onScreen.x, 0.5f, 1e-4f);
  EXPECT_NEAR(onScreen.y, 0.5f, 1e-4f);
}

TEST(SceneRenderer, MainCameraIsTheLargestEnabledOne) {
  RenderScene scene;
  RenderCamera minimap;
  minimap.viewport = {0.8f, 0.7f, 0.2f, 0.3f};
  RenderCamera full;
  full.depth = 2;
  RenderCamera off;
  off.enabled = false;
  // The list holds copies, so later changes must go through scene.cameras. The minimap covers 0.2
  // * 0.3 = 0.06 of the screen and wins only once the full-size cameras are both disabled.
  scene.cameras = {minimap, full, off};
  EXPECT_EQ(SceneRenderer::MainCamera(scene), &scene.cameras[1]);
  scene.cameras[1].enabled = false;
  EXPECT_EQ(SceneRenderer::MainCamera(scene), &scene.cameras[0]);
  scene.cameras.clear();
  // Without a camera the result is null, so callers need to check it. Otherwise it points into the
  // scene's vector and is good only until that vector changes.
  EXPECT_EQ(SceneRenderer::MainCamera(scene), nullptr);
}

}  // namespace
}  // namespace gw::render
