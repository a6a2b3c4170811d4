#include "render/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace gw::render {

glm::vec3 ListenerRelative(const Listener& listener, const glm::vec3& source) {
  // Into the listener's own frame (left-handed: +z ahead), then mirror z for OpenAL.
  glm::vec3 local = glm::inverse(listener.rotation) * (source - listener.position);
  local.z = -local.z;
  return local;
}

BlendGains SplitBlend(float spatialBlend) {
  const float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
  return BlendGains{1.0f - blend, blend};
}

float EffectiveGain(float sourceVolume, float channelVolume, bool channelOn) {
  if (!channelOn) return 0.0f;
  return std::clamp(sourceVolume, 0.0f, 1.0f) * std::clamp(channelVolume, 0.0f, 1.0f);
}

}  // namespace gw::render
