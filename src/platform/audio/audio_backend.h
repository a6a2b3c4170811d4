#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/vector.h"

namespace gw {

using VoiceId = std::uint64_t;  // 0 is never a voice

struct VoiceParams {
  bool loop = false;
  float volume = 1.0f;        // 0..1
  float pitch = 1.0f;         // playback speed
  float spatialBlend = 0.0f;  // 0 flat (2D) .. 1 positioned (3D)
  Vector3 position{0.0f};
};

// Where sounds go: the headless back end keeps the state only; the desktop one plays
// through OpenAL. Every call comes from the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;
  // Advances playback by unscaled seconds (sounds go on while a game is paused).
  virtual void Update(float unscaledDt) = 0;
};

// Plays nothing but keeps what would be heard, so tests and the driver can check it.
class HeadlessAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    float elapsed = 0.0f;
  };
  struct Record {
    std::string key;
    VoiceParams params;
  };

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  void SetListener(const Vector3& position, const Quaternion& rotation) override;
  void Update(float unscaledDt) override;

  // The most recent plays (at most kHistoryLimit), oldest first. Bounded so that a
  // long headless run (soak, campaign) does not grow with every sound it makes.
  static constexpr std::size_t kHistoryLimit = 4096;
  const std::deque<Record>& history() const { return m_history; }
  void ClearHistory() { m_history.clear(); }
  const std::map<VoiceId, Voice>& voices() const { return m_voices; }
  const Voice* voice(VoiceId id) const;
  const Vector3& listenerPosition() const { return m_listenerPosition; }

 private:
  std::map<VoiceId, Voice> m_voices;
  std::deque<Record> m_history;
  VoiceId m_next = 1;
  Vector3 m_listenerPosition{0.0f};
  Quaternion m_listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gw
