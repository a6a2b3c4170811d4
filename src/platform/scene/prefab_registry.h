#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class GameObject;

// Builds a prefab into a fresh root object (already named after the key's last part,
// e.g. "SimpleZombies_Tank"): sets tag and layer, adds components and child objects.
// Awake of everything built waits until the builder has returned.
using PrefabBuilder = std::function<void(GameObject& root)>;

// Resource key ("Monster/SimpleZombies_Tank", "Effect/SmokePuff") -> builder.
// Process-wide: the content layer registers its prefabs once at start-up.
class PrefabRegistry {
 public:
  static PrefabRegistry& Instance();

  // Registers or replaces the builder of a key.
  void Register(std::string key, PrefabBuilder builder);
  bool Unregister(std::string_view key);
  bool Contains(std::string_view key) const;
  // The builder, or nullptr for an unknown key.
  const PrefabBuilder* Find(std::string_view key) const;
  std::vector<std::string> Keys() const;

  // "Monster/SimpleZombies_Tank" -> "SimpleZombies_Tank".
  static std::string ObjectNameFor(std::string_view key);

 private:
  std::map<std::string, PrefabBuilder, std::less<>> m_builders;
};

}  // namespace gw
