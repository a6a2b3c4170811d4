#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"

namespace gw {

class Sprite;

// The minimap: moves the player's marker over the map image as the character walks.
class InGameMap : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  // Marker position on the map image for a world position (x, z on the ground).
  static Vector3 MarkerPosition(const Vector3& world);

  Sprite* m_sprInGameMap = nullptr;
  Sprite* m_sprPlayer = nullptr;
  GameObjectRef m_objPlayer;
};

}  // namespace gw
