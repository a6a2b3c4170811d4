#include "content/content_registration.h"

#include "actors/actor_links.h"
#include "actors/drop_item_manager.h"
#include "content/prefabs.h"

namespace gw {

void RegisterContent() {
  content::RegisterMissingContentPrefabs();
  RegisterActorReflectionRoots();
  // After the map pieces, so the ammunition box is there for its pickup.
  content::RegisterMissingDropPrefabs();
  content::RegisterMissingEndingPrefabs();
}

}  // namespace gw
