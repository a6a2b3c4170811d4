#pragma once
// The engine's audio back end on OpenAL Soft: clips are uploaded on first play
// and kept while the engine holds them; voices map to OpenAL sources. With no
// output device it keeps working silently (IsPlaying reports false).
#include "platform/audio/audio_backend.h"
#include "render/audio/openal_device.h"

#include <future>
#include <map>
#include <memory>
#include <string_view>

namespace gw::render {

class OpenAlAudioBackend : public ::gw::AudioBackend {
 public:
  explicit OpenAlAudioBackend(OpenAlDevice& device) : m_Device(device) {}

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const ::gw::VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetParams(VoiceId voice, const ::gw::VoiceParams& params) override;
  void SetListener(const Vector3& position, const Quaternion& rotation) override;
  void Update(float unscaledDt) override;

  size_t UploadedClips() const { return m_Clips.size(); }
  // Voices waiting for their clip to decode (long clips decode off the main thread).
  size_t PendingVoices() const { return m_Pending.size(); }
  // Clips longer than this decode in the background; their voices start a moment late.
  static constexpr float kBackgroundDecodeSeconds = 4.0f;
  // The device voice behind an engine voice (0 when none), for checks.
  int DeviceVoice(VoiceId voice) const;

  // The channel a clip is heard on: background music ("Music/…", the
  // ambiance loops and the day-over tune) follows the music switch, every
  // other clip the sound switch.
  // This is the category a volume slider acts on: OpenAlDevice::SetChannel.
  static AudioChannel ChannelOf(std::string_view clipKey);
  // Music and interface sounds are heard centred wherever the listener is;
  // world sounds keep their spatial blend.
  static bool HeardFlat(std::string_view clipKey);
  // Loud moments the music makes room for (explosions, the result jingles).
  static bool DucksMusic(std::string_view clipKey);
  // The music gain while ducking (about -9 dB).
  static constexpr float kDuckGain = 0.35f;

 private:
  struct Voice {
    int id = 0;
    AudioChannel channel = AudioChannel::e_EFFECTS;
    bool flat = false;
    bool ducks = false;
  };
  static render::VoiceParams Convert(const ::gw::VoiceParams& params, const Voice& voice);
  struct Clip {
    std::weak_ptr<const AudioClip> source;
    int id = 0;
  };
  struct Pending {
    std::shared_ptr<const AudioClip> clip;
    ::gw::VoiceParams params;
    std::shared_future<void> decoded;
  };
  // Uploads the clip if needed and starts its voice under the engine id `id`.
  bool Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const ::gw::VoiceParams& params);
  OpenAlDevice& m_Device;
  std::map<VoiceId, Pending> m_Pending;
  std::map<const AudioClip*, std::shared_future<void>> m_Decoding;
  std::map<const AudioClip*, Clip> m_Clips;
  std::map<VoiceId, Voice> m_Voices;  // engine voice -> device voice
  VoiceId m_nNext = 1;
  float m_fDuck = 1.0f;
};

}  // namespace gw::render
