/*
 * Keeps one process-wide, ordered table from prefab key to builder, so a repeated key keeps its
 * last builder and Keys comes out sorted. A key must be registered before a scene that names it is
 * validated or built.
 */
#include "platform/scene/prefab_registry.h"

namespace gw {

PrefabRegistry& PrefabRegistry::Instance() {
  static PrefabRegistry registry;
  return registry;
}

void PrefabRegistry::Register(std::string key, PrefabBuilder builder) {
  m_builders[std::move(key)] = std::move(builder);
}

bool PrefabRegistry::Unregister(std::string_view key) {
  auto it = m_builders.find(key);
  if (it == m_builders.end()) return false;
  m_builders.erase(it);
  return true;
}

bool PrefabRegistry::Contains(std::string_view key) const { return m_builders.find(key) != m_builders.end(); }

// Points into the map: valid while the key stays registered, and a later Register of that key
// changes the builder behind it.
const PrefabBuilder* PrefabRegistry::Find(std::string_view key) const {
  auto it = m_builders.find(key);
  return it == m_builders.end() ? nullptr : &it->second;
}

std::vector<std::string> PrefabRegistry::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(m_builders.size());
  for (const auto& [k, v] : m_builders) keys.push_back(k);
  return keys;
}

std::string PrefabRegistry::ObjectNameFor(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

}  // namespace gw
