#pragma once
// Sound output through OpenAL Soft. Clips are uploaded once as buffers; each
// playing sound is a voice (a flat and a placed OpenAL source, see spatial.h)
// in one of two channels, music or effects (interface sounds are effects),
// each with a volume and an on/off switch. With no audio device the game runs
// silent: every call is safe and does nothing.
#include "render/audio/spatial.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gw::render {

enum class AudioChannel { e_EFFECTS, e_MUSIC };

struct VoiceParams {
  AudioChannel channel = AudioChannel::e_EFFECTS;
  float volume = 1.0f;
  bool loop = false;
  float pitch = 1.0f;
  float spatialBlend = 0.0f;
  glm::vec3 position{0.0f};
};

class OpenAlDevice {
 public:
  OpenAlDevice() = default;
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  // Opens the default output (or `deviceName`); false with LastError() when
  // there is none. The game keeps running silent then.
  bool Open(const std::string& deviceName = {});
  // A device that mixes only when asked (Render), stereo 16-bit at the given
  // rate: what tests and offline recordings listen through.
  bool OpenLoopback(int sampleRate);
  bool IsOpen() const { return m_pContext != nullptr; }
  const std::string& LastError() const { return m_strError; }
  std::string DeviceName() const;

  // Uploads 16-bit PCM (interleaved when stereo); returns a clip id > 0, or 0.
  int LoadClip(const std::vector<std::int16_t>& samples, int sampleRate, int channels);
  void FreeClip(int clip);

  // Starts a clip; returns a voice id > 0, or 0 when it cannot play.
  int Play(int clip, const VoiceParams& params);
  void Update(int voice, const VoiceParams& params);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  // Stopped one-shot voices are released here (call once a frame).
  void Collect();
  size_t VoiceCount() const { return m_Voices.size(); }
  // The gain OpenAL plays a voice at (channel switch and volumes applied); 0 for no voice.
  float VoiceGain(int voice) const;

  void SetListener(const Listener& listener);
  // The player's volume and switch of a channel (music, or effects with the
  // interface sounds).
  void SetChannel(AudioChannel channel, float volume, bool on);
  // A gain on the music alone while loud moments play over it (1 = none).
  void SetMusicDuck(float gain);
  float MusicDuck() const { return m_fDuck; }

  // Loopback devices only: mixes the next `frames` frames, interleaved left, right.
  std::vector<std::int16_t> Render(int frames);

 private:
  struct Voice {
    unsigned int flat = 0;    // centred share of the gain
    unsigned int placed = 0;  // positioned share (0 when OpenAL ran out of sources)
    VoiceParams params;
  };
  void Apply(const Voice& voice);
  void Release(Voice& voice);
  bool Start();

  void* m_pDevice = nullptr;
  void* m_pContext = nullptr;
  std::string m_strError;
  std::map<int, unsigned int> m_Clips;
  std::map<int, Voice> m_Voices;
  int m_nNextClip = 1, m_nNextVoice = 1;
  Listener m_Listener;
  float m_fVolume[2] = {1.0f, 1.0f};
  bool m_bOn[2] = {true, true};
  float m_fDuck = 1.0f;
  bool m_bLoopback = false;
};

}  // namespace gw::render
