/*
 * Holds a clip's sound data and the process-wide table that finds clips by key. A clip either
 * carries its samples or decodes them on the first Pcm call. Find looks among the stored clips
 * first, then asks the providers in turn and stores what the first successful one makes.
 */
#include "platform/audio/audio_clip.h"

#include "platform/log.h"

namespace gw {

float AudioClip::length() const {
  if (sampleRate <= 0 || channels <= 0) return 0.0f;
  // Answers without decoding: 44100 frames at 22050 Hz last 2 seconds.
  if (samples.empty() && frames > 0) return static_cast<float>(frames) / static_cast<float>(sampleRate);
  return static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate);
}

void AudioClip::SetDecoder(Decoder decoder) {
  // A once_flag cannot be reset, so a new decoder needs a new Lazy. Copies of a clip share it, and
  // so share one decode.
  m_lazy = std::make_shared<Lazy>();
  m_lazy->decode = std::move(decoder);
}

const std::vector<std::int16_t>& AudioClip::Pcm() const {
  if (!samples.empty() || !m_lazy) return samples;
  std::call_once(m_lazy->once, [this] {
    if (m_lazy->decode) m_lazy->pcm = m_lazy->decode();
    m_lazy->done = true;
  });
  return m_lazy->pcm;
}

bool AudioClip::decoded() const { return !samples.empty() || (m_lazy && m_lazy->done); }

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view key) {
  auto clip = AudioClipRegistry::Instance().Find(key);
  if (!clip) LogWarning("AudioClip: unknown resource key '{}'", key);
  return clip;
}

AudioClipRegistry& AudioClipRegistry::Instance() {
  static AudioClipRegistry registry;
  return registry;
}

void AudioClipRegistry::Register(std::string key, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clips[std::move(key)] = std::move(clip);
}

void AudioClipRegistry::AddProvider(AudioClipProvider provider) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_providers.push_back(std::move(provider));
}

bool AudioClipRegistry::Unregister(std::string_view key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_clips.find(key);
  if (it == m_clips.end()) return false;
  m_clips.erase(it);
  return true;
}

void AudioClipRegistry::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clips.clear();
  m_providers.clear();
}

std::shared_ptr<const AudioClip> AudioClipRegistry::Find(std::string_view key) {
  std::vector<AudioClipProvider> providers;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_clips.find(key);
    if (it != m_clips.end()) return it->second;
    // The list is copied so that it can be walked after the lock is released; a provider that
    // calls Register would otherwise deadlock on the mutex.
    providers = m_providers;
  }
  // Providers run unlocked: making a clip may take a while and may register others.
  for (const auto& p : providers) {
    if (auto clip = p(key)) {
      std::lock_guard<std::mutex> lock(m_mutex);
      // If another thread stored this key meanwhile, emplace keeps that clip and both callers get
      // the same one.
      auto [it, inserted] = m_clips.emplace(std::string(key), clip);
      return it->second;
    }
  }
  return nullptr;
}

}  // namespace gw
