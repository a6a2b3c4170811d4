#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace gw {

class Behaviour;
class GameObject;

// Attaches a scene controller to an object and returns it.
using ControllerFactory = std::function<Behaviour*(GameObject& host)>;

// Controller class name ("GameControl", "LobbyScene") -> factory; scene files name the
// controller to attach by this name. Process-wide.
class ControllerRegistry {
 public:
  static ControllerRegistry& Instance();

  void Register(std::string className, ControllerFactory factory);
  template <class T>
  void Register(std::string className) {
    Register(std::move(className), [](GameObject& host) -> Behaviour* { return host.template AddComponent<T>(); });
  }
  bool Unregister(std::string_view className);
  bool Contains(std::string_view className) const;
  const ControllerFactory* Find(std::string_view className) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ControllerFactory, std::less<>> m_factories;
};

}  // namespace gw
