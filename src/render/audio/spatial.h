#pragma once
// How a source's place in the world is heard. OpenAL only knows fully
// positional sound; a spatial blend between 0 (flat, as if at the listener)
// and 1 (fully positional) is heard by moving the source toward the listener:
// the game's sources use 0.5, so they pan and fade half as much as fully
// placed ones would.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw::render {

struct Listener {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the game's left-handed frame
};

// The source's position relative to the listener in OpenAL's right-handed
// listener frame (x right, y up, -z ahead), scaled by the blend (clamped 0..1).
glm::vec3 ListenerRelative(const Listener& listener, const glm::vec3& source, float spatialBlend);

// The gain OpenAL should apply: the source volume times the channel volume,
// zero when the channel is switched off; clamped to 0..1.
float EffectiveGain(float sourceVolume, float channelVolume, bool channelOn);

}  // namespace gw::render
