#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Mono or interleaved PCM, 16-bit. A clip made in memory fills `samples`; a clip
// read from a file knows its length up front and decodes its PCM on the first
// Pcm() call, so a game that plays nothing (headless, --no-audio) decodes nothing.
struct AudioClip {
  std::string key;  // resource key ("Sound/weapon/punch_hit_1")
  int sampleRate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;
  std::size_t frames = 0;  // length of a clip decoded on demand

  float length() const;  // seconds

  // The PCM to play: `samples`, or what the decoder gives (once, thread-safe;
  // empty when the file could not be read).
  const std::vector<std::int16_t>& Pcm() const;
  using Decoder = std::function<std::vector<std::int16_t>()>;
  void SetDecoder(Decoder decoder);
  bool decoded() const;

  // The clip of a resource key, or nullptr (and a log line) when no clip has that key.
  static std::shared_ptr<const AudioClip> Load(std::string_view key);

 private:
  struct Lazy {
    std::once_flag once;
    Decoder decode;
    std::vector<std::int16_t> pcm;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<Lazy> m_lazy;
};

// Makes the clip of a key on first use (the game's catalogue of sound files, audio/clip_library.h).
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
