#include "platform/scene/scene_element.h"

namespace gw {

// The engine's own component types for scene files.
SceneComponentRegistry::SceneComponentRegistry() {}

}  // namespace gw
