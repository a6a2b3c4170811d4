/*
 * Checks the camera's mappings between world, viewport and screen, its culling rules, and the
 * winding of box meshes. The fixture holds a tagged perspective camera and an untagged
 * orthographic one on a 1280 by 720 screen. Viewport points run from 0 to 1 with y upwards, and z
 * carries the depth along the view. WorldToUIPoint joins the two cameras: a world point goes
 * through the first camera's viewport into the second camera's space.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "platform/camera/camera.h"
#include "platform/math/euler.h"
#include "platform/scene/mesh_renderer.h"

namespace gw {
namespace {

void ExpectVec(const Vector3& a, const Vector3& e, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, e.x, tol);
  EXPECT_NEAR(a.y, e.y, tol);
  EXPECT_NEAR(a.z, e.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.screen() = ScreenSize{1280, 720};
    GameObjectRef o = world.CreateGameObject("Main Camera");
    o->SetTag("MainCamera");
    cam = o->AddComponent<Camera>();
    cam->SetFieldOfView(60.0f);
    GameObjectRef u = world.CreateGameObject("UI Camera");
    ui = u->AddComponent<Camera>();
    ui->SetOrthographic(true);
    // The orthographic size is half the visible height, so at 16:9 the UI camera sees 1 unit up
    // and about 1.78 to the side.
    ui->SetOrthographicSize(1.0f);
  }
  World world;
  Camera* cam = nullptr;
  Camera* ui = nullptr;
};

TEST_F(CameraTest, ProjectionRoundTripsAndCentreMapsToTheMiddle) {
  cam->transform().SetPosition(Vector3(9, 10, 0));
  cam->transform().SetEulerAngles(Vector3(45, 270, 0));
  const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 12.0f;
  ExpectVec(cam->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 12.0f));
  ExpectVec(cam->WorldToScreenPoint(ahead), Vector3(640, 360, 12));
  const Vector3 points[] = {{0, 0, 0}, {-3, 1, 4}, {2, 5, -6}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(p.x);
    // The way back works because z keeps the depth; x and y alone would name a whole ray, not a
    // point.
    ExpectVec(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    ExpectVec(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
  }
  // Right of the view lands right on screen; above lands above.
  EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().right()).x, 0.5f);
  EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().up()).y, 0.5f);
  // At the edge of the vertical field of view y is 1.
  cam->transform().SetEulerAngles(Vector3(0, 0, 0));
  cam->transform().SetPosition(Vector3(0, 0, 0));
  // With a 60 degree vertical field, the upper edge lies 30 degrees above the axis, which is about
  // 5.77 units up at depth 10.
  ExpectVec(cam->WorldToViewportPoint(Vector3(0, std::tan(glm::radians(30.0f)) * 10.0f, 10)), Vector3(0.5f, 1.0f, 10));
}

TEST_F(CameraTest, ViewportRectAndUIMappingPlaceHealthBars) {
  cam->transform().SetPosition(Vector3(0, 0, -10));
  const Vector3 zombie(0, 0, 0);
  ExpectVec(WorldToUIPoint(*cam, *ui, zombie), Vector3(0, 0, 0));
  // A zombie to the right of centre appears right of the UI centre, inside its width.
  const Vector3 w = WorldToUIPoint(*cam, *ui, Vector3(2, 0, 0));
  // At depth 10 the half height is about 5.77, so 2 units to the right map to 2 / 5.77, about 0.35
  // UI units.
  EXPECT_GT(w.x, 0.0f);
  EXPECT_LT(w.x, 16.0f / 9.0f);
  // The minimap camera draws into a corner: its viewport centre is the rect's centre.
  cam->SetRect(ViewportRect{0.75f, 0.75f, 0.25f, 0.25f});
  // The rect's centre is 0.75 + 0.25 / 2 = 0.875 of the screen each way: 0.875 * 1280 = 1120 and
  // 0.875 * 720 = 630.
  ExpectVec(cam->WorldToScreenPoint(zombie), Vector3(1120, 630, 10));
  ExpectVec(cam->ScreenToWorldPoint(Vector3(1120, 630, 10)), zombie);
}

TEST_F(CameraTest, PerLayerCullDistancesMaskAndMainCamera) {
  cam->SetAllLayerCullDistances(36.0f);
  std::array<float, 32> d{};
  d[26] = 8.0f;
  // This replaces the whole table, so the 36 set above is gone and layers left at 0 are limited by
  // the far plane alone.
  cam->SetLayerCullDistances(d);
  EXPECT_EQ(cam->CullDistance(0), 1000.0f);  // 0: the far plane
  EXPECT_EQ(cam->CullDistance(26), 8.0f);
  EXPECT_TRUE(cam->ShouldDraw(0, Vector3(0, 0, 20)));
  EXPECT_FALSE(cam->ShouldDraw(26, Vector3(0, 0, 20)));
  EXPECT_FALSE(cam->ShouldDraw(0, Vector3(0, 0, -5)));  // behind
  cam->SetCullingMask(~(1u << 3));
  EXPECT_FALSE(cam->ShouldDraw(3, Vector3(0, 0, 5)));
  EXPECT_EQ(world.mainCamera(), cam);
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(world.mainCamera(), ui);  // no tagged camera left: the first enabled one
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportMapping) {
  cam->transform().SetPosition(Vector3(1, 2, 3));
  cam->transform().SetEulerAngles(Vector3(10, 200, 0));
  const Vector3 p(4, -1, -8);
  const Vector4 clip = cam->projectionMatrix() * cam->viewMatrix() * Vector4(p, 1.0f);
  const Vector3 vp = cam->WorldToViewportPoint(p);
  // Clip space divided by w runs from -1 to 1, so halving and adding 0.5 gives viewport units; w
  // itself is the view depth.
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f);
  EXPECT_NEAR(clip.w, vp.z, 1e-4f);
}

TEST(MeshDataTest, BoxFacesWindClockwiseSeenFromOutside) {
  auto box = MeshData::Box(Vector3(2, 4, 6), Vector3(1, 0, 0));
  ASSERT_EQ(box->triangleCount(), 12u);
  for (std::size_t t = 0; t < box->triangleCount(); ++t) {
    const Vector3& a = box->vertices[box->indices[t * 3]];
    const Vector3& b = box->vertices[box->indices[t * 3 + 1]];
    const Vector3& c = box->vertices[box->indices[t * 3 + 2]];
    // In these left-handed axes, the cross product of a clockwise triangle's edges points towards
    // the viewer. Comparing it with the stored normal ties winding and lighting together, and the
    // check below catches both being flipped inwards at once.
    const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
    ExpectVec(n, box->normals[box->indices[t * 3]]);
    // Outward: the face centre lies on the normal's side of the box centre.
    EXPECT_GT(glm::dot((a + b + c) / 3.0f - Vector3(1, 0, 0), n), 0.0f);
  }
}

}  // namespace
}  // namespace gw
