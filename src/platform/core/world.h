#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/frame_hooks.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/math/vector.h"

namespace gw {

class Animator;
class AudioBackend;
class AudioSource;
class Camera;
class PhysicsWorld;

struct ScreenSize {
  int width = 1280;
  int height = 720;
};

// The engine instance: owns every scene object, runs the frame, loads scenes.
// The most recently constructed live world is the current one; the static
// conveniences (GameObject::Find, Resources::Instantiate, ...) act on it.
//
// One frame (Step), in this order:
//   1. time: delta = raw dt x time scale                      hooks: FrameBegin
//   2. Start of every behaviour not started yet (controllers first, then creation
//      order; objects created by a Start are started in the same pass), then the
//      contact callbacks that waited for those Starts
//                                                             hooks: BeforeUpdate
//   3. Update of every started, enabled behaviour of an active object, in the same order
//   4. animators advance by delta                             hooks: AfterUpdate
//   5. physics: fixed steps while the accumulated delta allows (none when delta is 0)
//   6. OnCollisionEnter / OnTriggerEnter for the new contacts of those steps
//                                                             hooks: AfterPhysics
//   7. deferred destruction (OnDestroy, then removal)
//   8. a requested scene change                               hooks: FrameEnd
// An object created during Update gets its Start at the start of the next frame.
class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The current world, or nullptr when none exists.
  static World* Current();
  void MakeCurrent();

  // --- Objects ---
  GameObjectRef CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Creates an object from a resource key through the prefab registry. An unknown key
  // gives none and a log line. Every Awake of the new tree runs inside this call.
  GameObjectRef Instantiate(std::string_view key);
  GameObjectRef Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation);
  GameObjectRef Instantiate(std::string_view key, Transform* parent);
  // Marks the object and its children; they are removed at the end of the frame (or
  // after `delaySeconds` of scaled time). Destroying none or a gone object does nothing.
  void Destroy(const GameObjectRef& object, float delaySeconds = 0.0f);
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  // Removes one component at the end of the frame (OnDestroy, then it is freed; its
  // handles go none). The sound manager drops finished one-shot sources this way.
  void DestroyComponent(Component& component);

  // Finds skip inactive objects and objects already being destroyed.
  GameObjectRef Find(std::string_view name) const;
  // The same lookup that also finds inactive objects: a controller fetching what it
  // will show later (figures, popups) before they are switched on.
  GameObjectRef FindIncludingInactive(std::string_view name) const;
  GameObjectRef FindWithTag(std::string_view tag) const;
  std::vector<GameObjectRef> FindGameObjectsWithTag(std::string_view tag) const;
  // The first component of type T on an active object, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : m_objects) {
      if (o->m_removed || o->m_destroying || !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every live object in creation order (for the renderer, the driver and tools).
  std::vector<GameObjectRef> AllObjects() const;
  std::size_t objectCount() const { return m_objects.size(); }

  // --- The frame ---
  void Step(float rawDt);
  bool inFrame() const { return m_inFrame; }
  Time& time() { return m_time; }
  const Time& time() const { return m_time; }
  FrameHookId AddFrameHook(FramePhase phase, std::string name, FrameHook hook) {
    return m_hooks.Add(phase, std::move(name), std::move(hook));
  }
  bool RemoveFrameHook(FrameHookId id) { return m_hooks.Remove(id); }

  ScreenSize& screen() { return m_screen; }
  const ScreenSize& screen() const { return m_screen; }

  // --- Scenes ---
  // Asks for a scene change at the end of the current frame (or the next one, when
  // called outside a frame). The last request of a frame wins.
  void LoadScene(std::string name);
  // Loads a scene at once, replacing every object of the old scene (objects marked
  // DontDestroyOnLoad stay). A scene that cannot be read is reported in `error` (file
  // and line) and the old scene is left as it was. Called from inside a frame (an
  // Update, a callback) it only asks for the change, which happens at the frame's end.
  bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  const std::string& sceneName() const { return m_sceneName; }
  // The controller attached by the scene file, or nullptr.
  Behaviour* sceneController() const;
  // Marks a behaviour as the scene's controller: it runs before every other behaviour.
  void SetSceneController(Behaviour& controller);

  // --- Subsystems ---
  // What the program lent to this world's controllers (platform/core/services.h).
  Services& services() { return m_services; }
  const Services& services() const { return m_services; }
  PhysicsWorld& physics();
  AudioBackend& audio();
  // Replaces the audio back end (the desktop build plugs OpenAL in here).
  void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
  // The camera tagged "MainCamera" that is enabled and active, else the first enabled one.
  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return m_cameras; }

  // Called by engine components when attached and detached.
  void RegisterAnimator(Animator* a);
  void UnregisterAnimator(Animator* a);
  void RegisterCamera(Camera* c);
  void UnregisterCamera(Camera* c);
  void RegisterAudioSource(AudioSource* s);
  void UnregisterAudioSource(AudioSource* s);

  // Object construction scope: Awake calls of components added inside it wait until
  // the outermost scope closes (used by Instantiate, prefab builders and scene loading).
  void BeginConstruction();
  void EndConstruction();

 private:
  friend class GameObject;

  void OnComponentAttached(Component& c);
  void OnHierarchyChanged(GameObject& root);
  void AwakeObjectTree(GameObject& root);
  void AwakeComponent(Component& c);
  void RunStarts();
  void RunUpdates();
  void MergeAddedBehaviours();
  static bool RunsBefore(const Behaviour* a, const Behaviour* b);
  void ProcessDelayedDestroys(float dt);
  void RemoveDestroyed();
  void RemoveDestroyedComponents();
  void RemoveObjects(std::vector<GameObject*> roots);
  void StepAnimators(float dt);
  void StepPhysics(float dt);
  void StepAudio(float unscaledDt);
  void DestroyAllSceneObjects(bool includePersistent);
  void CompactLists();
  std::shared_ptr<GameObject> NewObject(std::string name);

  std::vector<std::shared_ptr<GameObject>> m_objects;
  std::vector<Behaviour*> m_updateList;  // sorted by (controller, order, sequence)
  std::vector<Behaviour*> m_added;       // attached since the last merge
  std::vector<Behaviour*> m_unstarted;
  std::vector<GameObject*> m_destroyQueue;
  std::vector<Ref<Component>> m_componentDestroyQueue;
  struct DelayedDestroy {
    GameObjectRef object;
    float remaining;
  };
  std::vector<DelayedDestroy> m_delayedDestroys;
  std::vector<Component*> m_pendingAwake;
  int m_constructionDepth = 0;
  bool m_listsDirty = false;
  std::uint64_t m_nextObjectId = 1;
  std::uint64_t m_nextSequence = 1;

  Time m_time;
  FrameHooks m_hooks;
  Services m_services;
  ScreenSize m_screen;
  bool m_inFrame = false;
  bool m_tearingDown = false;

  std::string m_sceneName;
  std::optional<std::string> m_requestedScene;
  Ref<Behaviour> m_controller;

  std::unique_ptr<PhysicsWorld> m_physics;
  std::unique_ptr<AudioBackend> m_audio;
  std::vector<Animator*> m_animators;
  std::vector<Camera*> m_cameras;
  std::vector<AudioSource*> m_audioSources;
};

}  // namespace gw
