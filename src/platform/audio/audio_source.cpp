/*
 * Plays one tracked voice through the world's audio back end, plus any number of untracked
 * one-shots. The settings live in m_params and are sent again whenever one changes while a voice
 * is held; a voice id of 0 means none is held. Tick lets go of a finished voice and keeps a
 * positioned one at its object's place.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw {

namespace {
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void AudioSource::OnAttach() { world().RegisterAudioSource(this); }

void AudioSource::OnDetach() {
  // The voice belongs to the back end, so a looping sound would play on after its source had gone.
  Stop();
  world().UnregisterAudioSource(this);
}

void AudioSource::Awake() {
  if (m_playOnAwake) Play();
}

VoiceParams AudioSource::CurrentParams() const {
  VoiceParams p = m_params;
  // Muting changes only the copy sent out, so the stored volume returns on unmuting.
  if (m_mute) p.volume = 0.0f;
  p.position = transform().position();
  return p;
}

void AudioSource::SetLoop(bool loop) {
  m_params.loop = loop;
  if (m_voice != 0) world().audio().SetParams(m_voice, CurrentParams());
}

void AudioSource::SetVolume(float volume) {
  m_params.volume = Clamp01(volume);
  if (m_voice != 0) world().audio().SetParams(m_voice, CurrentParams());
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) return;
  m_params.pitch = pitch;
  if (m_voice != 0) world().audio().SetParams(m_voice, CurrentParams());
}

void AudioSource::SetSpatialBlend(float blend) {
  m_params.spatialBlend = Clamp01(blend);
  if (m_voice != 0) world().audio().SetParams(m_voice, CurrentParams());
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  if (m_voice != 0) world().audio().SetParams(m_voice, CurrentParams());
}

void AudioSource::SetEnabled(bool enabled) {
  m_enabled = enabled;
  if (!enabled) Stop();
}

void AudioSource::Play() {
  // Play restarts: the old voice ends first, even if the checks below then prevent a new one.
  Stop();
  if (!m_clip || !m_enabled || !gameObject().activeInHierarchy()) return;
  m_voice = world().audio().Play(m_clip, CurrentParams());
}

void AudioSource::Stop() {
  if (m_voice == 0) return;
  world().audio().Stop(m_voice);
  m_voice = 0;
}

bool AudioSource::isPlaying() const { return m_voice != 0 && world().audio().IsPlaying(m_voice); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !m_enabled || !gameObject().activeInHierarchy()) return;
  VoiceParams p = CurrentParams();
  p.loop = false;
  p.volume = Clamp01(p.volume * volumeScale);
  // The voice id is dropped, so Stop, Tick and later setting changes do not reach this sound.
  world().audio().Play(std::move(clip), p);
}

void AudioSource::Tick() {
  if (m_voice == 0) return;
  if (!gameObject().activeInHierarchy() || !world().audio().IsPlaying(m_voice)) {
    Stop();
    return;
  }
  // A flat voice has no use for the position, so only positioned ones are updated as the object
  // moves.
  if (m_params.spatialBlend > 0.0f) world().audio().SetParams(m_voice, CurrentParams());
}

}  // namespace gw
