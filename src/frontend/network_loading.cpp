/*
 * Turns the waiting icon and registers it twice over, as a scene component and as a ready-made
 * prefab.
 */
#include "frontend/network_loading.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_element.h"

namespace gw {

void NetworkLoading::Update() {
  Transform& t = gameObject().transform();
  Vector3 euler = t.localEulerAngles();
  // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02 second frame
  // turns the icon by -6 degrees, a full turn takes 1.2 seconds.
  euler.z += DEGREES_PER_SECOND * world().time().deltaTime();
  t.SetLocalEulerAngles(euler);
}

void RegisterNetworkLoadingComponent() {
  SceneComponentRegistry::Instance().Register("NetworkLoading", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({});
    o.AddComponent<NetworkLoading>();
  });
}

}  // namespace gw

#include "platform/scene/prefab_registry.h"
#include "platform/ui/ui_system.h"

namespace gw {

void RegisterNetworkLoadingPrefab() {
  PrefabRegistry::Instance().Register("UI/NetworkLoading", [](GameObject& root) {
    GameObjectRef layout = root.world().Instantiate("UI/Frontend/NetworkLoading", &root.transform());
    if (!layout) return;
    // The component goes on the icon and not on the root, so the rest of the layout stays still.
    if (Transform* icon = layout->transform().Find("spr_NetworkLoading")) icon->gameObject().AddComponent<NetworkLoading>();
  });
}

}  // namespace gw
