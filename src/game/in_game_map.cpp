#include "game/in_game_map.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

Vector3 InGameMap::MarkerPosition(const Vector3& world) {
  return Vector3((world.z - 146.75f) * 2.5f + 165.0f, (-75.29f - world.x) * 2.5f - 155.0f, 0.0f);
}

void InGameMap::Start() { m_objPlayer = world().FindWithTag("Player"); }

void InGameMap::Update() {
  // The character may be created (or replaced) after the map: look again while none.
  if (!m_objPlayer) m_objPlayer = world().FindWithTag("Player");
  if (!m_objPlayer || m_sprPlayer == nullptr) return;
  const Vector3 p = MarkerPosition(m_objPlayer->transform().position());
  m_sprPlayer->SetLocalPosition(p.x, p.y, p.z);
}

}  // namespace gw
