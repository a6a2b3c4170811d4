#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace gw {

// What the program that made a world lends to the controllers living in it: the tables and
// the account in play, the adverts, the sound of the world. The engine knows none of these
// types; each is looked up by its own type. A world's services belong to whoever provided
// them (the program's session) and must outlive the world's use of them.
class Services {
 public:
  template <class T>
  void Provide(T& service) {
    for (auto& [key, slot] : m_Slots) {
      if (key == KeyOf<T>()) {
        slot = &service;
        return;
      }
    }
    m_Slots.emplace_back(KeyOf<T>(), &service);
  }
  // Takes the service of type T back (only that one, when `service` is given).
  template <class T>
  void Withdraw(const T* service) {
    for (auto it = m_Slots.begin(); it != m_Slots.end(); ++it) {
      if (it->first == KeyOf<T>() && (service == nullptr || it->second == service)) {
        m_Slots.erase(it);
        return;
      }
    }
  }
  // The service of type T, or nullptr where the program lent none (engine tests).
  template <class T>
  T* Find() const {
    // A handful of services, asked for many times a frame: a short list beats a hash.
    for (const auto& [key, slot] : m_Slots) {
      if (key == KeyOf<T>()) return static_cast<T*>(slot);
    }
    return nullptr;
  }
  // The service of type T; a world made without it is a fault of the program that made it.
  template <class T>
  T& Get() const {
    if (T* service = Find<T>()) return *service;
    throw std::logic_error(std::string("this world was given no ") + typeid(T).name() +
                           " (the program's session lends it)");
  }

 private:
  // One address per type, the same in every file of the program.
  template <class T>
  static const void* KeyOf() {
    static const char key = 0;
    return &key;
  }

  std::vector<std::pair<const void*, void*>> m_Slots;
};

}  // namespace gw
