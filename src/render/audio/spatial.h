#pragma once
// How a source's place in the world is heard. OpenAL only knows fully
// positional sound, so a voice with a spatial blend between 0 (flat: centred,
// never attenuated) and 1 (fully positional) is played as two OpenAL sources
// of the same clip started together: a flat one at the listener carrying
// (1 - blend) of the gain and a placed one carrying blend of it, panned and
// faded by distance. The game's sources use 0.5: half of each sound stays in
// the middle wherever the listener stands.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw::render {

struct Listener {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the game's left-handed frame
};

// The source's position relative to the listener in OpenAL's right-handed
// listener frame (x right, y up, -z ahead).
glm::vec3 ListenerRelative(const Listener& listener, const glm::vec3& source);

// The share of a voice's gain heard flat and heard placed (blend clamped 0..1).
struct BlendGains {
  float flat = 1.0f;
  float placed = 0.0f;
};
BlendGains SplitBlend(float spatialBlend);

// The gain OpenAL should apply: the source volume times the channel volume,
// zero when the channel is switched off; clamped to 0..1.
float EffectiveGain(float sourceVolume, float channelVolume, bool channelOn);

}  // namespace gw::render
