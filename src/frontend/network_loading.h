#pragma once

#include "platform/core/component.h"

namespace gw {

// The spinning icon shown while a request is outstanding: it turns about the axis out
// of the screen, -300 degrees per second, every frame while its object is shown.
class NetworkLoading : public Behaviour {
 public:
  static constexpr float DEGREES_PER_SECOND = -300.0f;
  void Update() override;
};

// Scene files and layouts' owners add it as <component type="NetworkLoading"/>.
void RegisterNetworkLoadingComponent();

}  // namespace gw

namespace gw {
// The prefab "UI/NetworkLoading": the layout "UI/Frontend/NetworkLoading" with its icon
// already spinning. Registered with the other start-up screens.
void RegisterNetworkLoadingPrefab();
}  // namespace gw
