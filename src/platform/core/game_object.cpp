/*
 * Keeps an object's derived flags in step with its place in the tree and passes changes on to its
 * World. A change of activity or parent goes through OnParentChanged, which recomputes the
 * destroying and active flags down the subtree and has the World wake what has just become active.
 * Attach takes over a new component before the World registers it. The static lookups and
 * Instantiate forward to the current World and return empty results when there is none.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"
#include "platform/log.h"

namespace gw {

GameObject::GameObject(World& world, std::string name)
    : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    LogWarning("GameObject '{}': layer {} is outside 0-31, kept {}", m_name, layer, m_layer);
    return;
  }
  if (layer == m_layer) return;
  m_layer = layer;
  // Layer pairs decide which colliders meet: let the physics look at this one afresh.
  m_world->OnHierarchyChanged(*this);
}

// One flagged ancestor is enough: the whole subtree below it counts as persistent.
bool GameObject::persistent() const {
  for (const Transform* t = &m_transform; t != nullptr; t = t->parent()) {
    if (t->gameObject().m_persistent) return true;
  }
  return false;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  OnParentChanged();
}

// Reads the parent's cached flag, so the parent must be up to date first; the recursion guarantees
// that by working top down. A child with m_activeSelf true under an inactive parent becomes
// inactive here, yet keeps m_activeSelf and comes back with the parent.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = m_transform.parent();
  const bool parentActive = parent == nullptr || parent->gameObject().m_activeInHierarchy;
  m_activeInHierarchy = m_activeSelf && parentActive;
  for (Transform* c : m_transform.children()) c->gameObject().RefreshActiveInHierarchy();
}

// Derived afresh instead of only being set, so the flag can also clear: a child without its own
// destroy request loses it once it leaves a doomed parent.
void GameObject::RefreshDestroying() {
  const Transform* parent = m_transform.parent();
  m_destroying = m_destroyRequested || (parent != nullptr && parent->gameObject().m_destroying);
  for (Transform* c : m_transform.children()) c->gameObject().RefreshDestroying();
}

void GameObject::OnParentChanged() {
  // A child taken off an object that is being destroyed survives it.
  if (!m_removed) {
    RefreshDestroying();
    m_world->OnHierarchyChanged(*this);
  }
  const bool was = m_activeInHierarchy;
  RefreshActiveInHierarchy();
  // Components added while inactive get their Awake on first activation.
  if (!was && m_activeInHierarchy) m_world->AwakeObjectTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner and the list entry must be in place before the World is told, because that call may
  // run Awake, which can already look up its object and sibling components.
  c.m_gameObject = this;
  m_components.push_back(std::move(component));
  m_world->OnComponentAttached(c);
}

GameObjectRef GameObject::Find(std::string_view name) {
  World* w = World::Current();
  return w != nullptr ? w->Find(name) : GameObjectRef();
}

GameObjectRef GameObject::FindWithTag(std::string_view tag) {
  World* w = World::Current();
  return w != nullptr ? w->FindWithTag(tag) : GameObjectRef();
}

std::vector<GameObjectRef> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  World* w = World::Current();
  return w != nullptr ? w->FindGameObjectsWithTag(tag) : std::vector<GameObjectRef>();
}

GameObjectRef GameObject::Instantiate(std::string_view key) {
  World* w = World::Current();
  return w != nullptr ? w->Instantiate(key) : GameObjectRef();
}

GameObjectRef GameObject::Instantiate(std::string_view key, const Vector3& position, const Quaternion& rotation) {
  World* w = World::Current();
  return w != nullptr ? w->Instantiate(key, position, rotation) : GameObjectRef();
}

// Goes to the object's own world, which need not be the current one; an expired handle is ignored.
void GameObject::Destroy(const GameObjectRef& object, float delaySeconds) {
  if (GameObject* o = object.get()) o->world().Destroy(*o, delaySeconds);
}

}  // namespace gw
