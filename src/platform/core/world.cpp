/*
 * Owns the scene objects and drives them through each frame. New components are registered by
 * OnComponentAttached, which wakes them at once, queues them until construction ends, or leaves
 * them for a later activation. Step runs Start, Update, animators, physics and removal in a fixed
 * order with hooks in between, then carries out a requested scene change. Destroy calls only mark
 * and queue; the memory goes at the end of the frame, so raw pointers in the work lists stay valid
 * while behaviours run. CompactLists must drop dead entries before anything is freed.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "platform/audio/audio_backend.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/prefab_registry.h"

namespace gw {

namespace {
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
World*& CurrentWorld() {
  static World* current = nullptr;
  return current;
}


// Collects parents before their children and siblings in order. Children are pushed in reverse
// because the stack pops the last one first: for children A and B the result is root, A,
// everything under A, then B.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}
}  // namespace

World::World() {
  LiveWorlds().push_back(this);
  CurrentWorld() = this;
}

World::~World() {
  m_tearingDown = true;
  // An OnDestroy may still make objects; they go in the next round.
  for (int round = 0; round < 8 && !m_objects.empty(); ++round) DestroyAllSceneObjects(true);
  // Physics outlives the objects removed above, so their components are detached while it still
  // exists.
  m_physics.reset();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The most recently made world still alive takes over as the current one.
  if (CurrentWorld() == this) CurrentWorld() = live.empty() ? nullptr : live.back();
}

World* World::Current() { return CurrentWorld(); }

void World::MakeCurrent() { CurrentWorld() = this; }

std::shared_ptr<GameObject> World::NewObject(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  // A weak reference to itself can only be set once the shared_ptr exists; ref() builds its
  // handles from it.
  object->m_self = object;
  object->m_id = m_nextObjectId++;
  m_objects.push_back(object);
  return object;
}

GameObjectRef World::CreateGameObject(std::string name, Transform* parent) {
  auto object = NewObject(std::move(name));
  // The world pose is not kept, so a new child starts exactly at its parent's pose. A parent that
  // has already been removed is ignored and the object becomes a root.
  if (parent != nullptr && !parent->gameObject().m_removed) object->transform().SetParent(parent, false);
  return object->ref();
}

namespace {
struct Pose {
  Vector3 position;
  Quaternion rotation;
};
}  // namespace

// Builds the prefab between BeginConstruction and EndConstruction, so no Awake runs until the
// hierarchy is complete and placed. A builder that instantiates further prefabs only deepens the
// nesting, and waking waits for the outermost end.
static GameObjectRef InstantiateImpl(World& world, std::string_view key, Transform* parent, const Pose* pose) {
  const PrefabBuilder* builder = PrefabRegistry::Instance().Find(key);
  if (builder == nullptr) {
    LogWarning("Instantiate: unknown resource key '{}'", key);
    return {};
  }
  world.BeginConstruction();
  GameObjectRef root = world.CreateGameObject(PrefabRegistry::ObjectNameFor(key), parent);
  (*builder)(*root);
  // Applied after the builder, so the caller's pose wins over one the builder set, and before
  // Awake, which can then read it.
  if (pose != nullptr && root) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
  world.EndConstruction();
  return root;
}

GameObjectRef World::Instantiate(std::string_view key) { return InstantiateImpl(*this, key, nullptr, nullptr); }

GameObjectRef World::Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation) {
  const Pose pose{position, rotation};
  return InstantiateImpl(*this, key, nullptr, &pose);
}

GameObjectRef World::Instantiate(std::string_view key, Transform* parent) {
  return InstantiateImpl(*this, key, parent, nullptr);
}

void World::Destroy(const GameObjectRef& object, float delaySeconds) {
  if (GameObject* o = object.get()) Destroy(*o, delaySeconds);
}

// Ignores objects already removed or belonging to another world. A delayed request leaves the
// object unmarked, so it can still be found until the time is up.
void World::Destroy(GameObject& object, float delaySeconds) {
  if (object.m_removed || &object.world() != this) return;
  if (delaySeconds > 0.0f) {
    m_delayedDestroys.push_back(DelayedDestroy{object.ref(), delaySeconds});
    return;
  }
  // Tests the object's own request and not m_destroying: a child of a doomed parent is still
  // queued on its own account, and so goes even if it is moved elsewhere before the end of the
  // frame.
  if (object.m_destroyRequested) return;
  object.m_destroyRequested = true;
  object.RefreshDestroying();
  m_destroyQueue.push_back(&object);
}

// Returns the oldest match, as m_objects stays in creation order. Objects waiting for removal are
// skipped, so a destroyed object is no longer found during the rest of its last frame.
GameObjectRef World::Find(std::string_view name) const {
  for (const auto& o : m_objects) {
    if (!o->m_removed && !o->m_destroying && o->activeInHierarchy() && o->name() == name) return o->ref();
  }
  return {};
}

GameObjectRef World::FindIncludingInactive(std::string_view name) const {
  for (const auto& o : m_objects) {
    if (!o->m_removed && !o->m_destroying && o->name() == name) return o->ref();
  }
  return {};
}

GameObjectRef World::FindWithTag(std::string_view tag) const {
  for (const auto& o : m_objects) {
    if (!o->m_removed && !o->m_destroying && o->activeInHierarchy() && o->tag() == tag) return o->ref();
  }
  return {};
}

std::vector<GameObjectRef> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObjectRef> out;
  for (const auto& o : m_objects) {
    if (!o->m_removed && !o->m_destroying && o->activeInHierarchy() && o->tag() == tag) out.push_back(o->ref());
  }
  return out;
}

// Unlike the Find methods, this includes inactive objects and those waiting for removal.
std::vector<GameObjectRef> World::AllObjects() const {
  std::vector<GameObjectRef> out;
  out.reserve(m_objects.size());
  for (const auto& o : m_objects) {
    if (!o->m_removed) out.push_back(o->ref());
  }
  return out;
}

// ---------------------------------------------------------------- components, Awake

void World::OnComponentAttached(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    // The sequence number records attach order and breaks ties in RunsBefore. The two lists are
    // separate because a behaviour may want Start but no Update.
    b->m_sequence = m_nextSequence++;
    m_added.push_back(b);
    m_unstarted.push_back(b);
  }
  c.OnAttach();
  // OnAttach has run in every case by now. A component on an inactive object outside construction
  // is not queued; AwakeObjectTree wakes it when the object is activated.
  if (m_constructionDepth > 0) {
    m_pendingAwake.push_back(&c);
  } else if (c.gameObject().activeInHierarchy()) {
    AwakeComponent(c);
  }
}

void World::AwakeComponent(Component& c) {
  if (c.m_awoken) return;
  // Set before the call, so an Awake that toggles its own object's activity does not run a second
  // time.
  c.m_awoken = true;
  c.Awake();
}

void World::AwakeObjectTree(GameObject& root) {
  if (m_constructionDepth > 0) return;  // EndConstruction wakes what is active then
  std::vector<GameObject*> objects;
  // A snapshot of the tree, so an Awake may reparent objects or add children without upsetting the
  // walk.
  CollectSubtree(root, objects);
  for (GameObject* o : objects) {
    // Checked at each turn, since an earlier Awake may have deactivated this object.
    if (o->m_removed || !o->activeInHierarchy()) continue;
    // Index loop: an Awake may add components to its own object.
    for (std::size_t i = 0; i < o->m_components.size(); ++i) AwakeComponent(*o->m_components[i]);
  }
}

void World::BeginConstruction() { ++m_constructionDepth; }

void World::EndConstruction() {
  if (m_constructionDepth == 0) return;
  if (--m_constructionDepth > 0) return;
  // Awake may build more objects; those queue behind and are woken in this same loop.
  for (std::size_t i = 0; i < m_pendingAwake.size(); ++i) {
    Component* c = m_pendingAwake[i];
    if (c == nullptr) continue;
    GameObject& o = c->gameObject();
    // Objects still inactive are passed over and get their Awake on activation. An Awake that
    // instantiates enters this function again; that inner call walks the list from the start,
    // wakes the rest and empties it, and m_awoken keeps any component from waking twice.
    if (!o.m_removed && o.activeInHierarchy()) AwakeComponent(*c);
  }
  m_pendingAwake.clear();
}

// ---------------------------------------------------------------- the frame

// Update order: scene controllers first, then by declared order, then creation order.
bool World::RunsBefore(const Behaviour* a, const Behaviour* b) {
  // Sequence numbers are unique, so no two behaviours tie and the unstable std::sort still gives
  // one fixed order. A controller with order 50 runs before another behaviour with order -10,
  // because the first field decides.
  return std::make_tuple(a->m_isController ? 0 : 1, a->m_order, a->m_sequence) <
         std::make_tuple(b->m_isController ? 0 : 1, b->m_order, b->m_sequence);
}

void World::MergeAddedBehaviours() {
  // The dirty flag means a sort key changed inside m_updateList, so the list can no longer be
  // assumed sorted and needs a full sort instead of a merge.
  if (m_added.empty() && !m_listsDirty) return;
  for (Behaviour* b : m_added) b->m_order = b->ExecutionOrder();
  std::erase_if(m_added, [](const Behaviour* b) { return !b->WantsUpdate(); });
  if (m_listsDirty) {
    m_updateList.insert(m_updateList.end(), m_added.begin(), m_added.end());
    std::sort(m_updateList.begin(), m_updateList.end(), RunsBefore);
  } else {
    // The common case (bullets and effects made every frame): newcomers sort among
    // themselves and merge in, linear in the list.
    std::sort(m_added.begin(), m_added.end(), RunsBefore);
    // Marks where the sorted old part ends, so it must be taken before the insert; inplace_merge
    // needs both parts sorted.
    const auto middle = static_cast<std::ptrdiff_t>(m_updateList.size());
    m_updateList.insert(m_updateList.end(), m_added.begin(), m_added.end());
    std::inplace_merge(m_updateList.begin(), m_updateList.begin() + middle, m_updateList.end(), RunsBefore);
  }
  m_added.clear();
  m_listsDirty = false;
}

// Repeats until a pass finds nobody ready, because a Start may add or activate further behaviours;
// those get their Start in this same frame. Behaviours not yet awake, or inactive, are carried
// over to later passes and frames.
void World::RunStarts() {
  for (;;) {
    MergeAddedBehaviours();
    std::vector<Behaviour*> ready;
    std::vector<Behaviour*> waiting;
    for (Behaviour* b : m_unstarted) {
      if (b->m_dead || b->m_started) continue;
      if (b->m_awoken && b->isActiveAndEnabled()) {
        ready.push_back(b);
      } else {
        waiting.push_back(b);
      }
    }
    // Swapped before any Start runs, so behaviours attached by a Start are added to the live list
    // and seen by the next pass.
    m_unstarted.swap(waiting);
    if (ready.empty()) break;
    for (Behaviour* b : ready) b->m_order = b->ExecutionOrder();
    std::sort(ready.begin(), ready.end(), RunsBefore);
    for (Behaviour* b : ready) {
      // Looked at again because an earlier Start in this pass may have changed the state.
      if (b->m_dead || b->m_started) continue;
      b->m_started = true;
      b->Start();
    }
  }
}

void World::RunUpdates() {
  // New behaviours go to m_added meanwhile, and removal waits for the end of the
  // frame, so the list is stable during the loop.
  const std::size_t count = m_updateList.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = m_updateList[i];
    // A behaviour activated during this loop may be in the list without having started; it waits
    // for RunStarts in the next frame, so Update never comes before Start.
    if (!b->m_dead && b->m_started && b->isActiveAndEnabled()) b->Update();
  }
}

void World::Step(float rawDt) {
  if (m_inFrame) {
    LogError("World::Step called from inside a frame; ignored");
    return;
  }
  m_inFrame = true;
  m_time.BeginFrame(rawDt);
  const float dt = m_time.deltaTime();
  m_hooks.Run(FramePhase::FrameBegin, *this);
  RunStarts();
  // Comes after RunStarts, so behaviours that were ready have had their Start before deferred
  // events reach them.
  if (m_physics) m_physics->DispatchDeferredEvents();
  m_hooks.Run(FramePhase::BeforeUpdate, *this);
  RunUpdates();
  StepAnimators(dt);
  m_hooks.Run(FramePhase::AfterUpdate, *this);
  StepPhysics(dt);
  m_hooks.Run(FramePhase::AfterPhysics, *this);
  // Delays are counted down just before removal, so an object whose time runs out is removed in
  // this same frame.
  ProcessDelayedDestroys(dt);
  RemoveDestroyed();
  // Audio gets unscaled time, so it keeps advancing while the game is paused with a scale of 0.
  StepAudio(m_time.unscaledDeltaTime());
  m_inFrame = false;
  if (m_requestedScene) {
    const std::string name = std::move(*m_requestedScene);
    // Cleared before loading, so a LoadScene call made during the load is kept for the next frame.
    // Of several requests in one frame, the last one wins.
    m_requestedScene.reset();
    std::string error;
    if (!LoadSceneNow(name, &error)) LogError("LoadScene('{}') failed: {}", name, error);
  }
  m_hooks.Run(FramePhase::FrameEnd, *this);
}

// ---------------------------------------------------------------- destruction

void World::ProcessDelayedDestroys(float dt) {
  if (m_delayedDestroys.empty()) return;
  std::vector<DelayedDestroy> keep;
  std::vector<GameObjectRef> due;
  for (auto& d : m_delayedDestroys) {
    if (!d.object) continue;
    d.remaining -= dt;
    if (d.remaining <= 0.0f) {
      due.push_back(d.object);
    } else {
      keep.push_back(d);
    }
  }
  // The due objects are destroyed only after the list has been replaced, so the loop above never
  // works on a list that is changing.
  m_delayedDestroys.swap(keep);
  for (const auto& o : due) Destroy(o);
}

void World::RemoveObjects(std::vector<GameObject*> roots) {
  // 1. OnDestroy of every awoken component; an OnDestroy may destroy more objects
  //    (a zombie takes its health bar along), which join this same pass.
  std::unordered_set<GameObject*> seen;
  std::vector<GameObject*> doomedRoots;
  std::vector<GameObject*> all;
  std::size_t r = 0;
  while (r < roots.size()) {
    GameObject* root = roots[r++];
    // Skips duplicates and roots already covered by another root's subtree.
    if (root == nullptr || root->m_removed || seen.count(root) != 0) continue;
    doomedRoots.push_back(root);
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->m_removed || !seen.insert(o).second) continue;
      subtree.push_back(o);
      for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
      all.push_back(o);
      // The whole subtree is marked before the first OnDestroy, so lookups made from there do not
      // return its objects.
      o->m_destroying = true;
    }
    for (GameObject* o : subtree) {
      // Walks by index because an OnDestroy may add components and reallocate the vector.
      for (std::size_t i = 0; i < o->m_components.size(); ++i) {
        Component* c = o->m_components[i].get();
        if (c->m_awoken) c->OnDestroy();
      }
    }
    // Picks up what the OnDestroy calls queued. The outer loop uses an index for this reason:
    // roots may grow and move here.
    for (GameObject* q : m_destroyQueue) roots.push_back(q);
    m_destroyQueue.clear();
  }
  if (all.empty()) return;
  // 2. Detach from the living tree and from the engine systems.
  for (GameObject* root : doomedRoots) {
    // A surviving parent must not keep a pointer to a child that is about to be freed. Objects
    // deeper in the subtree go together and need no unlinking.
    Transform* parent = root->transform().parent();
    if (parent != nullptr) {
      auto& siblings = parent->m_children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform()), siblings.end());
      root->transform().m_parent = nullptr;
    }
  }
  for (GameObject* o : all) {
    // Set before OnDetach, so destroy requests made from there for this object are ignored.
    o->m_removed = true;
    for (auto& c : o->m_components) {
      c->OnDetach();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->m_dead = true;
    }
  }
  // Has to run before the objects are freed, because it reads the dead and removed flags through
  // the raw pointers in the lists.
  CompactLists();
  // 3. Free them: every handle to them now compares equal to none.
  std::vector<std::shared_ptr<GameObject>> graveyard;
  graveyard.reserve(all.size());
  // The stable partition keeps survivors in creation order, on which the Find methods depend for
  // returning the oldest match. The doomed objects leave m_objects before they are freed, so their
  // destructors run with the list already consistent.
  auto it = std::stable_partition(m_objects.begin(), m_objects.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return !o->m_removed; });
  std::move(it, m_objects.end(), std::back_inserter(graveyard));
  m_objects.erase(it, m_objects.end());
  graveyard.clear();
}

void World::DestroyComponent(Component& c) {
  if (c.m_removing || c.gameObject().m_removed || &c.gameObject().world() != this) return;
  // Keeps a repeated request from queuing the component twice, which would call its OnDestroy
  // twice.
  c.m_removing = true;
  m_componentDestroyQueue.push_back(c.gameObject().ref(&c));
}

void World::RemoveDestroyedComponents() {
  std::vector<Component*> doomed;
  // OnDestroy may remove further components; they join this pass.
  while (!m_componentDestroyQueue.empty()) {
    std::vector<Ref<Component>> queue;
    // Takes the batch out first, since an OnDestroy may add to the queue while this loop runs.
    queue.swap(m_componentDestroyQueue);
    for (const Ref<Component>& r : queue) {
      Component* c = r.get();
      // The handle is empty if the component went away with its object in the meantime.
      if (c == nullptr || c->gameObject().m_removed) continue;
      if (c->m_awoken) c->OnDestroy();
      doomed.push_back(c);
    }
  }
  if (doomed.empty()) return;
  for (Component* c : doomed) {
    c->OnDetach();
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->m_dead = true;
  }
  for (Component*& c : m_pendingAwake) {
    // Set to null instead of erased, so positions in the list do not shift; EndConstruction skips
    // null entries.
    if (c != nullptr && c->m_removing) c = nullptr;
  }
  CompactLists();
  for (Component* c : doomed) {
    auto& list = c->gameObject().m_components;
    // Erasing the owning pointer frees the component, so this comes after the lists have let go of
    // it.
    list.erase(std::remove_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
               list.end());
  }
}

void World::RemoveDestroyed() {
  // Components go first: one removed here is no longer on its object when the object is removed,
  // so its OnDestroy runs once. Objects destroyed by these OnDestroy calls are still caught below.
  RemoveDestroyedComponents();
  if (m_destroyQueue.empty()) return;
  std::vector<GameObject*> roots;
  // Leaves the member queue empty, so RemoveObjects finds only new requests in it.
  roots.swap(m_destroyQueue);
  RemoveObjects(std::move(roots));
}

// Removal keeps the remaining order, so m_updateList stays sorted and later merges still work.
void World::CompactLists() {
  auto dead = [](const Behaviour* b) { return b->m_dead; };
  m_updateList.erase(std::remove_if(m_updateList.begin(), m_updateList.end(), dead), m_updateList.end());
  m_added.erase(std::remove_if(m_added.begin(), m_added.end(), dead), m_added.end());
  m_unstarted.erase(std::remove_if(m_unstarted.begin(), m_unstarted.end(), dead), m_unstarted.end());
  for (Component*& c : m_pendingAwake) {
    if (c != nullptr && c->gameObject().m_removed) c = nullptr;
  }
  m_destroyQueue.erase(std::remove_if(m_destroyQueue.begin(), m_destroyQueue.end(),
                                      [](const GameObject* o) { return o == nullptr || o->m_removed; }),
                       m_destroyQueue.end());
}

void World::DestroyAllSceneObjects(bool includePersistent) {
  std::vector<GameObject*> roots;
  for (const auto& o : m_objects) {
    // Only roots are gathered; RemoveObjects takes their subtrees along.
    if (o->m_removed || o->transform().parent() != nullptr) continue;
    if (!includePersistent && o->persistent()) continue;
    roots.push_back(o.get());
  }
  RemoveObjects(std::move(roots));
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string name) { m_requestedScene = std::move(name); }

Behaviour* World::sceneController() const { return m_controller.get(); }

void World::SetSceneController(Behaviour& controller) {
  controller.m_isController = true;
  m_controller = controller.gameObject().ref(&controller);
  // The controller may already be in m_updateList under its old key, so the list must be sorted
  // again before the next Update.
  m_listsDirty = true;
}

}  // namespace gw
