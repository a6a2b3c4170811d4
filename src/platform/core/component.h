#pragma once

#include <cstdint>
#include <memory>

namespace gw {

class GameObject;
class Transform;
class World;

// Something attached to a GameObject. Engine parts (colliders, rigid bodies, the
// animator, audio sources, cameras, renderers) are components; gameplay code derives
// from Behaviour. A component lives exactly as long as its object.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;
  World& world() const;

  // Called once when the object is created (inside the creating call: AddComponent on a
  // live object, or the end of Instantiate / scene loading), or when an inactive object
  // first becomes active.
  virtual void Awake() {}
  // Called once when the object is removed (end of frame after Destroy, scene unload,
  // world teardown), for every component that had its Awake.
  virtual void OnDestroy() {}

 protected:
  // Engine hooks: right after the component is attached, and right before it is freed.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_gameObject = nullptr;
  bool m_awoken = false;
  bool m_removing = false;
  // Expires with the component: Ref<T> handles to it test this.
  std::shared_ptr<const char> m_token = std::make_shared<const char>('c');
};

// A gameplay component with a per-frame life: Start once just before its first Update,
// Update every frame while it is enabled and its object is active, and the contact
// callbacks after each physics step.
class Behaviour : public Component {
 public:
  // Update order: lower runs earlier; equal orders run in creation order. Scene
  // controllers always run before everything else.
  static constexpr int kControllerOrder = -1000000;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool isActiveAndEnabled() const;
  bool started() const { return m_started; }

  // Override to run earlier (negative) or later (positive) than ordinary behaviours.
  virtual int ExecutionOrder() const { return 0; }
  // False for kinds that never do anything per frame (UI widgets, which also make their
  // Update final): they get Start and the contact callbacks but stay out of the
  // frame's Update pass. Read once, when the behaviour joins the frame.
  virtual bool WantsUpdate() const { return true; }

  virtual void Start() {}
  virtual void Update() {}
  // A new physical contact with `other` (at least one side dynamic, neither a trigger).
  virtual void OnCollisionEnter(GameObject& other) {}
  // `other` and this object started to overlap, and at least one of them is a trigger.
  virtual void OnTriggerEnter(GameObject& other) {}

 private:
  friend class World;
  friend class GameObject;
  bool m_enabled = true;
  bool m_started = false;
  bool m_isController = false;
  bool m_dead = false;
  std::uint64_t m_sequence = 0;
  int m_order = 0;  // ExecutionOrder(), read once when the behaviour joins the frame
};

}  // namespace gw
