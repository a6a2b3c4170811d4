#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Mono or interleaved PCM, 16-bit.
struct AudioClip {
  std::string key;  // resource key ("Sound/weapon/punch_hit_1")
  int sampleRate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;

  float length() const;  // seconds

  // The clip of a resource key, or nullptr (and a log line) when no clip has that key.
  static std::shared_ptr<const AudioClip> Load(std::string_view key);
};

// Makes the clip of a key on first use (the content layer synthesises them).
using AudioClipProvider = std::function<std::shared_ptr<const AudioClip>(std::string_view key)>;

// Resource key -> clip. Process-wide; registered clips win over providers, and a
// provider's clip is kept after it was first made.
class AudioClipRegistry {
 public:
  static AudioClipRegistry& Instance();
  void Register(std::string key, std::shared_ptr<const AudioClip> clip);
  // Providers are asked in the order they were added; the first clip returned wins.
  void AddProvider(AudioClipProvider provider);
  bool Unregister(std::string_view key);
  void Clear();
  std::shared_ptr<const AudioClip> Find(std::string_view key);

 private:
  std::mutex m_mutex;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
  std::vector<AudioClipProvider> m_providers;
};

}  // namespace gw
