#pragma once

#include <memory>
#include <string>

namespace gw {

struct AudioClip;
class AudioSource;
class World;

// The start-up screens' only way to make a sound. They play a few clips (title music,
// ambience, the logo change) and nothing else, so everything audio goes through these
// two calls; when the scene's sound manager is available this is the one place to
// switch over.
namespace frontend {

std::shared_ptr<const AudioClip> LoadClip(const std::string& strKey);
// Plays the clip on a new source of the scene's "FrontendSound" object. Music obeys the
// account's music option, everything else its sound option; nullptr when the option is
// off or the clip is none.
AudioSource* PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop, bool bMusic);

}  // namespace frontend
}  // namespace gw
