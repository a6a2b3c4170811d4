#pragma once

// Every sound, music and ambience key the game plays is made here on first use: short
// procedural clips (growls, grunts, shots, clicks, chimes) and simple looping tunes. We
// ship no recorded audio.

#include <memory>
#include <string_view>

namespace gw {
struct AudioClip;
namespace content {

// The clip of a "Sound/...", "Music/..." or "Ambiance/..." key; nullptr for any other.
// The same key always gives the same samples.
std::shared_ptr<const AudioClip> SynthesiseClip(std::string_view key);

// Adds SynthesiseClip as a provider of the clip registry (once per process).
void RegisterSynthesisedSounds();

}  // namespace content
}  // namespace gw
