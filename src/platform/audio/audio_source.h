#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace gw {

// Plays a clip at its object's position. Deactivating the object or switching the
// source off stops it; so does removing the object.
class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
  void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
  bool loop() const { return m_params.loop; }
  void SetLoop(bool loop);
  float volume() const { return m_params.volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return m_params.pitch; }
  void SetPitch(float pitch);
  float spatialBlend() const { return m_params.spatialBlend; }
  void SetSpatialBlend(float blend);  // clamped to 0..1
  bool mute() const { return m_mute; }
  void SetMute(bool mute);
  // Play as soon as the object exists (at its Awake).
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);

  // Starts the clip from the beginning (a playing one restarts). Without a clip, or
  // while off or inactive, nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Fire and forget: the clip plays once beside whatever this source plays.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  void Awake() override;
  // Engine: keeps the voice at the object's position, stops it when inactive.
  void Tick();

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  VoiceParams CurrentParams() const;
  std::shared_ptr<const AudioClip> m_clip;
  VoiceParams m_params;
  bool m_mute = false;
  bool m_playOnAwake = false;
  bool m_enabled = true;
  VoiceId m_voice = 0;
};

}  // namespace gw
