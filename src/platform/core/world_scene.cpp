#include <stdexcept>

#include "platform/core/world.h"
#include "platform/audio/audio_backend.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_registry.h"

namespace gw {

bool World::LoadSceneNow(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& message) {
    LogError("scene '{}': {}", name, message);
    if (error != nullptr) *error = message;
    return false;
  };
  const auto source = SceneRegistry::Instance().Find(name);
  if (!source) return fail("no scene named '" + name + "'");
  if (m_inFrame) {
    // Objects are being updated: tearing them down now would pull the frame from under
    // them. The change happens at the end of this frame instead.
    LoadScene(name);
    return true;
  }

  // Build the new scene first, so a scene file that turns out broken leaves the old
  // scene untouched.
  const std::uint64_t firstNew = m_nextObjectId;
  BeginConstruction();
  try {
    if (source->builder) {
      source->builder(*this);
    } else {
      const SceneDescription scene = ParseSceneFile(source->path);
      ValidateScene(scene);
      BuildScene(*this, scene);
    }
  } catch (const std::exception& e) {
    std::vector<GameObject*> built;
    for (const auto& o : m_objects) {
      if (!o->m_removed && o->m_id >= firstNew && o->transform().parent() == nullptr) built.push_back(o.get());
    }
    // Nothing of the half-built scene has had its Awake, so none gets OnDestroy.
    RemoveObjects(std::move(built));
    m_pendingAwake.clear();
    --m_constructionDepth;
    return fail(e.what());
  }

  std::vector<GameObject*> old;
  for (const auto& o : m_objects) {
    if (o->m_removed || o->m_id >= firstNew || o->transform().parent() != nullptr || o->persistent()) continue;
    old.push_back(o.get());
  }
  RemoveObjects(std::move(old));
  m_sceneName = name;
  EndConstruction();
  return true;
}

}  // namespace gw
