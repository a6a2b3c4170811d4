/*
 * Adds up frame times and destroys the object once its age reaches a positive lifetime, unless
 * already being destroyed.
 */
#include "content/effect_lifetime.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::content {

void EffectLifetime::Update() {
  if (m_fLifeTime <= 0.0f) return;
  m_fAge += world().time().deltaTime();
  if (m_fAge >= m_fLifeTime && !gameObject().isDestroying()) world().Destroy(gameObject());
}

}  // namespace gw::content
