#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/transform.h"

namespace gw {

class World;

// A scene object: name, tag, layer (0-31), active flag, a Transform and components.
// Objects are made by World::CreateGameObject or World::Instantiate and owned by the
// world; game code keeps GameObjectRef handles, never owning pointers.
class GameObject {
 public:
  static constexpr int kLayerCount = 32;

  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int layer() const { return m_layer; }
  // Layers outside 0-31 are refused with a log line; the layer stays as it was.
  void SetLayer(int layer);

  bool activeSelf() const { return m_activeSelf; }
  // Active itself and all its ancestors.
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  World& world() const { return *m_world; }

  // A safe handle to this object.
  GameObjectRef ref() const { return GameObjectRef(m_self, const_cast<GameObject*>(this)); }
  // A safe handle to one of this object's components (none for nullptr).
  template <class T>
  Ref<T> ref(T* component) const {
    if (component == nullptr) return Ref<T>();
    return Ref<T>(static_cast<const Component*>(component)->m_token, component);
  }

  // Creation number: objects made earlier have smaller ids.
  std::uint64_t id() const { return m_id; }
  // Destroy has been called on this object or an ancestor; it goes at the end of the frame.
  bool isDestroying() const { return m_destroying; }
  // Survives scene changes (a scene object that must outlive its scene).
  void DontDestroyOnLoad() { m_persistent = true; }
  bool persistent() const;

  // Adds a component. Awake runs inside this call unless the object is still being
  // built (Instantiate, scene loading) or is inactive, in which case it runs as soon as
  // the object is complete and active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from gw::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  // The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object's component or, failing that, the first one found depth first below it.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : m_transform.children()) {
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // The first component of type T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  // --- Conveniences on the current world (World::Current()). ---
  static GameObjectRef Find(std::string_view name);
  static GameObjectRef FindWithTag(std::string_view tag);
  static std::vector<GameObjectRef> FindGameObjectsWithTag(std::string_view tag);
  static void Destroy(const GameObjectRef& object, float delaySeconds = 0.0f);
  static GameObjectRef Instantiate(std::string_view key);
  static GameObjectRef Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation);

 private:
  friend class World;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void RefreshActiveInHierarchy();
  void RefreshDestroying();

  World* m_world;
  std::weak_ptr<GameObject> m_self;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_destroying = false;
  bool m_destroyRequested = false;
  bool m_persistent = false;
  bool m_removed = false;
  std::uint64_t m_id = 0;
  Transform m_transform;
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace gw
