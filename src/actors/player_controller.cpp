/*
 * Turns a pointer press into a ground target by casting a ray through the main camera, and the
 * space key into a bullet pushed off by a force. Update stores the hit in targetPoint and raises
 * isMove; lookUpdate walks towards that point while the flag is up and clears it on arrival.
 */
#include "actors/player_controller.h"

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gw {

void PlayerController::Update() {
  World& w = world();
  if (Input::PointerPressed()) {
    Camera* camera = w.mainCamera();
    // A zero width or height would break the divisions below. On a screen 800 wide, a pointer x of
    // 200 becomes 0.75.
    if (camera != nullptr && w.screen().width > 0 && w.screen().height > 0) {
      // The pointer comes in UI coordinates: origin at the centre of the screen.
      const Vector2 viewport(Input::PointerX() / static_cast<float>(w.screen().width) + 0.5f,
                             Input::PointerY() / static_cast<float>(w.screen().height) + 0.5f);
      Vector3 origin(0.0f);
      Vector3 direction(0.0f, 0.0f, 1.0f);
      camera->ViewportPointToRay(viewport, &origin, &direction);
      RaycastHit hit;
      if (w.physics().Raycast(origin, direction, 1000.0f, &hit)) {
        targetPoint = Vector3(hit.point.x, 0.0f, hit.point.z);
        isMove = true;
        LogInfo("targetPoint {} {} {}", targetPoint.x, targetPoint.y, targetPoint.z);
      }
    }
  }
  if (Input::GetKey("Space")) {
    // An all-zero quaternion is no rotation at all (it breaks every transform it
    // touches), so the test bullet starts unrotated.
    GameObjectRef bullet = w.Instantiate("bullet", Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    LogInfo("gunshot");
    if (bullet != nullptr) {
      if (auto* rb = bullet->GetComponent<Rigidbody>()) rb->AddForce(transform().forward() * 3000.0f);
    }
  }
}

void PlayerController::lookUpdate() {
  if (!isMove) return;
  Transform& self = transform();
  const Vector3 pos = self.position();
  // Taking the actor's own height keeps the turn level and makes the distance test horizontal.
  const Vector3 flat(targetPoint.x, pos.y, targetPoint.z);
  if (Distance(flat, pos) < 0.1f) {
    isMove = false;
    return;
  }
  // The turn comes first because the step goes along the local forward axis.
  self.LookAt(flat);
  self.Translate(Vector3(0.0f, 0.0f, speed * world().time().deltaTime()));
}

}  // namespace gw
