#pragma once

// A desktop test driver for a character, not used by the game flow: holding the left
// mouse button picks a target point on whatever the pointer is over; holding space fires
// a test bullet along the actor's forward axis. lookUpdate (turn and walk to the target)
// exists for hand testing and is not run by the frame.

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

class Transform;

class PlayerController : public Behaviour {
 public:
  void Update() override;
  void lookUpdate();

  Vector3 targetPoint{0.0f};
  float speed = 3.0f;
  bool isMove = false;
  Transform* gunShotPosition = nullptr;
  Transform* gunPosition = nullptr;
};

}  // namespace gw
