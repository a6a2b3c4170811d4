#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace gw {

// What the program that made a world lends to the controllers living in it: the tables and
// the account in play, the adverts, the sound of the world. The engine knows none of these
// types; each is looked up by its own type. A world's services belong to whoever provided
// them (the program's session) and must outlive the world's use of them.
class Services {
 public:
  template <class T>
  void Provide(T& service) {
    m_Slots[std::type_index(typeid(T))] = &service;
  }
  template <class T>
  void Withdraw(const T* service) {
    const auto it = m_Slots.find(std::type_index(typeid(T)));
    if (it != m_Slots.end() && (service == nullptr || it->second == service)) m_Slots.erase(it);
  }
  // The service of type T, or nullptr where the program lent none (engine tests).
  template <class T>
  T* Find() const {
    const auto it = m_Slots.find(std::type_index(typeid(T)));
    return it == m_Slots.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The service of type T; a world made without it is a fault of the program that made it.
  template <class T>
  T& Get() const {
    if (T* service = Find<T>()) return *service;
    throw std::logic_error(std::string("this world was given no ") + typeid(T).name() +
                           " (the program's session lends it)");
  }

 private:
  std::unordered_map<std::type_index, void*> m_Slots;
};

}  // namespace gw
