#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"

namespace gw {

class GameObject;
class World;

// The handler operations of each controller class, by name ("OnPressMessageBoxButton"),
// so layouts can bind buttons to them and the driver can call them. A handler either
// takes the pressed widget's object or nothing.
class UiHandlers {
 public:
  using Fn = std::function<void(Behaviour& controller, GameObject* sender)>;
  struct Entry {
    Fn fn;
    bool takesSender = false;
  };

  template <class T>
  static void Register(std::string name, void (T::*method)(GameObject&)) {
    Add(typeid(T), std::move(name),
        Entry{[method](Behaviour& c, GameObject* sender) { (static_cast<T&>(c).*method)(*sender); }, true});
  }
  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    Add(typeid(T), std::move(name), Entry{[method](Behaviour& c, GameObject*) { (static_cast<T&>(c).*method)(); }, false});
  }

  // The handler of that name for the controller's own class, or nullptr.
  static const Entry* Find(const Behaviour& controller, std::string_view name);
  static std::vector<std::string> Names(const Behaviour& controller);

 private:
  static void Add(std::type_index type, std::string name, Entry entry);
};

enum class HandlerCall { Called, NoController, NoHandler, NeedsSender };

// Calls a handler of the current scene's controller, with the sender when it takes one.
HandlerCall CallSceneHandler(World& world, std::string_view name, GameObject* sender);

}  // namespace gw
