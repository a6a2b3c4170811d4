#include "render/audio/spatial.h"

#include <algorithm>

namespace gw::render {

glm::vec3 ListenerRelative(const Listener& listener, const glm::vec3& source, float spatialBlend) {
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  // Into the listener's own frame (left-handed: +z ahead), then mirror z for OpenAL.
  glm::vec3 local = glm::inverse(listener.rotation) * (source - listener.position);
  local.z = -local.z;
  return local * blend;
}

float EffectiveGain(float sourceVolume, float channelVolume, bool channelOn) {
  if (!channelOn) return 0.0f;
  return std::clamp(sourceVolume, 0.0f, 1.0f) * std::clamp(channelVolume, 0.0f, 1.0f);
}

}  // namespace gw::render
