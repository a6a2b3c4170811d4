/*
 * Keeps one process-wide table of named handlers per controller class and calls them on the
 * current scene's controller. Entries are filed under the class given at registration and looked
 * up by the object's run-time class.
 */
#include "platform/ui/ui_handlers.h"

#include <map>

#include "platform/core/world.h"

namespace gw {

namespace {

std::map<std::type_index, std::map<std::string, UiHandlers::Entry, std::less<>>>& Table() {
  static std::map<std::type_index, std::map<std::string, UiHandlers::Entry, std::less<>>> table;
  return table;
}

}  // namespace

void UiHandlers::Add(std::type_index type, std::string name, Entry entry) {
  // Registering a name again for the same class replaces the earlier handler.
  Table()[type][std::move(name)] = std::move(entry);
}

const UiHandlers::Entry* UiHandlers::Find(const Behaviour& controller, std::string_view name) {
  // The match is exact: a handler registered for a base class is not found through a derived
  // controller.
  auto type = Table().find(std::type_index(typeid(controller)));
  if (type == Table().end()) return nullptr;
  auto it = type->second.find(name);
  return it == type->second.end() ? nullptr : &it->second;
}

std::vector<std::string> UiHandlers::Names(const Behaviour& controller) {
  std::vector<std::string> names;
  auto type = Table().find(std::type_index(typeid(controller)));
  if (type == Table().end()) return names;
  for (const auto& [name, entry] : type->second) names.push_back(name);
  return names;
}

HandlerCall CallSceneHandler(World& world, std::string_view name, GameObject* sender) {
  Behaviour* controller = world.sceneController();
  if (controller == nullptr) return HandlerCall::NoController;
  const UiHandlers::Entry* entry = UiHandlers::Find(*controller, name);
  if (entry == nullptr) return HandlerCall::NoHandler;
  // Such a handler dereferences the sender, so null has to stop here.
  if (entry->takesSender && sender == nullptr) return HandlerCall::NeedsSender;
  entry->fn(*controller, sender);
  return HandlerCall::Called;
}

}  // namespace gw
