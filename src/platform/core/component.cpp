/*
 * Holds the members that need the full GameObject and World types, which the header only declares
 * by name.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw {

Transform& Component::transform() const { return m_gameObject->transform(); }

World& Component::world() const { return m_gameObject->world(); }

bool Behaviour::isActiveAndEnabled() const { return m_enabled && gameObject().activeInHierarchy(); }

}  // namespace gw
