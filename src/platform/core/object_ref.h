#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace gw {

class GameObject;

// A safe reference to a scene object or to one of its components. Once the object (or
// the component) has been removed — at the end of the frame it was destroyed in, or
// with its scene — the reference compares equal to none and yields nullptr, so a stale
// reference held by an actor or a plain object can never reach freed memory.
// Made by GameObject::ref() and GameObject::ref(component).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly, as with a pointer
  // `token` lives exactly as long as the thing `ptr` points to.
  Ref(std::weak_ptr<const void> token, T* ptr) : m_token(std::move(token)), m_ptr(ptr) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_token(other.token()), m_ptr(other.get()) {}  // NOLINT

  // The object or component, or nullptr when it is gone.
  T* get() const { return (m_ptr != nullptr && !m_token.expired()) ? m_ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    m_token.reset();
    m_ptr = nullptr;
  }
  const std::weak_ptr<const void>& token() const { return m_token; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
  }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<const void> m_token;
  T* m_ptr = nullptr;
};

using GameObjectRef = Ref<GameObject>;

}  // namespace gw
