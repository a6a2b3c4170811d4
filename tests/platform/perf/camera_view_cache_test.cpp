// A camera keeps what projecting needs between calls; every change that moves the view
// must show in the next projection, as on a camera that never projected before.
#include <gtest/gtest.h>

#include <functional>

#include "platform/camera/camera.h"
#include "platform/core/world.h"

namespace gw {
namespace {

TEST(CameraViewCacheTest, ProjectionFollowsEveryChangeOfTheView) {
  struct Case {
    const char* what;
    std::function<void(GameObject& camera, GameObject& rig)> change;
  };
  const Case cases[] = {
      {"camera moved", [](GameObject& c, GameObject&) { c.transform().SetLocalPosition(Vector3(3, 2, -4)); }},
      {"camera turned", [](GameObject& c, GameObject&) { c.transform().SetLocalEulerAngles(Vector3(10, 40, 0)); }},
      {"parent moved", [](GameObject&, GameObject& r) { r.transform().SetPosition(Vector3(-6, 1, 2)); }},
      {"parent turned", [](GameObject&, GameObject& r) { r.transform().SetEulerAngles(Vector3(0, 200, 0)); }},
      {"field of view", [](GameObject& c, GameObject&) { c.GetComponent<Camera>()->SetFieldOfView(35.0f); }},
  };
  const Vector3 points[] = {{1, 1, 10}, {-3, 0.5f, 6}, {4, -2, 20}};
  for (const Case& c : cases) {
    World world;
    world.screen() = ScreenSize{1280, 720};
    GameObjectRef rig = world.CreateGameObject("Rig");
    GameObjectRef camObject = world.CreateGameObject("Camera", &rig->transform());
    auto* cam = camObject->AddComponent<Camera>();
    for (const Vector3& p : points) (void)cam->WorldToViewportPoint(p);  // fill the cache
    c.change(*camObject, *rig);

    // A camera with the same pose that never projected before.
    GameObjectRef freshObject = world.CreateGameObject("Fresh");
    freshObject->transform().SetPositionAndRotation(camObject->transform().position(),
                                                    camObject->transform().rotation());
    auto* fresh = freshObject->AddComponent<Camera>();
    fresh->SetFieldOfView(cam->fieldOfView());
    for (const Vector3& p : points) {
      const Vector3 a = cam->WorldToViewportPoint(p);
      const Vector3 b = fresh->WorldToViewportPoint(p);
      EXPECT_NEAR(a.x, b.x, 1e-5f) << c.what;
      EXPECT_NEAR(a.y, b.y, 1e-5f) << c.what;
      EXPECT_NEAR(a.z, b.z, 1e-4f) << c.what;
      EXPECT_EQ(cam->ShouldDraw(0, p), fresh->ShouldDraw(0, p)) << c.what;
    }
  }
}

}  // namespace
}  // namespace gw
