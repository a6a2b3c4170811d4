#pragma once

#include <memory>
#include <string>

namespace gw {

struct AudioClip;
class AudioSource;
class World;

// The start-up screens play a few clips (title music, ambience, the logo change)
// through the scene's sound manager, which applies the account's sound option.
namespace frontend {

std::shared_ptr<const AudioClip> LoadClip(World& world, const std::string& strKey);
// The sound manager's PlayAudioClip; nullptr when the option is off or the clip is none.
AudioSource* PlayClip(World& world, const std::shared_ptr<const AudioClip>& clip, bool bLoop);

}  // namespace frontend
}  // namespace gw
