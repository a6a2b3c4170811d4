/*
 * Maps class names to controller factories in one shared registry, where a second registration
 * under a name replaces the first.
 */
#include "platform/scene/controller_registry.h"

namespace gw {

ControllerRegistry& ControllerRegistry::Instance() {
  static ControllerRegistry registry;
  return registry;
}

void ControllerRegistry::Register(std::string className, ControllerFactory factory) {
  m_factories[std::move(className)] = std::move(factory);
}

// Returns false, changing nothing, when the name is not registered.
bool ControllerRegistry::Unregister(std::string_view className) {
  auto it = m_factories.find(className);
  if (it == m_factories.end()) return false;
  m_factories.erase(it);
  return true;
}

bool ControllerRegistry::Contains(std::string_view className) const {
  return m_factories.find(className) != m_factories.end();
}

// Returns null for an unknown name. The pointer leads into m_factories, so it must not be used
// after that name is unregistered.
const ControllerFactory* ControllerRegistry::Find(std::string_view className) const {
  auto it = m_factories.find(className);
  return it == m_factories.end() ? nullptr : &it->second;
}

std::vector<std::string> ControllerRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [k, v] : m_factories) names.push_back(k);
  return names;
}

}  // namespace gw
