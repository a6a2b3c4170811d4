#include "render/audio/openal_backend.h"

#include <algorithm>
#include <chrono>

namespace gw::render {

AudioChannel OpenAlAudioBackend::ChannelOf(std::string_view key) {
  const auto starts = [key](std::string_view prefix) { return key.substr(0, prefix.size()) == prefix; };
  if (starts("Music/") || starts("Ambiance/") || key == "Sound/ingame/MobRules") return AudioChannel::e_MUSIC;
  return AudioChannel::e_EFFECTS;
}

bool OpenAlAudioBackend::HeardFlat(std::string_view key) {
  const auto starts = [key](std::string_view prefix) { return key.substr(0, prefix.size()) == prefix; };
  return ChannelOf(key) == AudioChannel::e_MUSIC || starts("Sound/ui/") || starts("Sound/company/");
}

bool OpenAlAudioBackend::DucksMusic(std::string_view key) {
  return key == "Sound/weapon/bomb_explode" || key == "Sound/ui/result_success" || key == "Sound/ui/result_fail";
}

int OpenAlAudioBackend::DeviceVoice(VoiceId voice) const {
  auto it = m_Voices.find(voice);
  return it == m_Voices.end() ? 0 : it->second.id;
}

render::VoiceParams OpenAlAudioBackend::Convert(const ::gw::VoiceParams& p, const Voice& voice) {
  render::VoiceParams out;
  out.channel = voice.channel;
  out.volume = p.volume;
  out.loop = p.loop;
  out.pitch = p.pitch;
  out.spatialBlend = voice.flat ? 0.0f : p.spatialBlend;
  out.position = p.position;
  return out;
}

VoiceId OpenAlAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const ::gw::VoiceParams& params) {
  if (!clip || !m_Device.IsOpen()) return 0;
  const auto uploaded = m_Clips.find(clip.get());
  const bool fresh = uploaded == m_Clips.end() || uploaded->second.source.expired();
  if (fresh && !clip->decoded() && clip->length() > kBackgroundDecodeSeconds) {
    // A long piece (music, ambience): decoding it here would hold up the frame
    // (a title screen waiting a fifth of a second for its music), so it decodes on
    // a worker and the voice starts at the first update after.
    auto& job = m_Decoding[clip.get()];
    if (!job.valid()) job = std::async(std::launch::async, [clip] { (void)clip->Pcm(); }).share();
    const VoiceId id = m_nNext++;
    m_Pending.emplace(id, Pending{clip, params, job});
    return id;
  }
  const VoiceId id = m_nNext++;
  return Start(id, clip, params) ? id : 0;
}

bool OpenAlAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                               const ::gw::VoiceParams& params) {
  auto it = m_Clips.find(clip.get());
  if (it != m_Clips.end() && it->second.source.expired()) {
    // A new clip where a freed one lived.
    m_Device.FreeClip(it->second.id);
    m_Clips.erase(it);
    it = m_Clips.end();
  }
  if (it == m_Clips.end()) {
    const int clipId = m_Device.LoadClip(clip->Pcm(), clip->sampleRate, clip->channels);
    if (clipId == 0) return false;
    it = m_Clips.emplace(clip.get(), Clip{clip, clipId}).first;
  }
  Voice v{0, ChannelOf(clip->key), HeardFlat(clip->key), DucksMusic(clip->key)};
  v.id = m_Device.Play(it->second.id, Convert(params, v));
  if (v.id == 0) return false;
  m_Voices.emplace(id, v);
  if (v.ducks) {
    m_fDuck = kDuckGain;  // at once: the blast or jingle must not fight the music
    m_Device.SetMusicDuck(m_fDuck);
  }
  return true;
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  m_Pending.erase(voice);
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return;
  m_Device.Stop(it->second.id);
  m_Voices.erase(it);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
  if (m_Pending.count(voice) != 0) return true;  // about to start
  auto it = m_Voices.find(voice);
  return it != m_Voices.end() && m_Device.IsPlaying(it->second.id);
}

void OpenAlAudioBackend::SetParams(VoiceId voice, const ::gw::VoiceParams& params) {
  if (auto p = m_Pending.find(voice); p != m_Pending.end()) p->second.params = params;
  auto it = m_Voices.find(voice);
  if (it != m_Voices.end()) m_Device.Update(it->second.id, Convert(params, it->second));
}

void OpenAlAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
  m_Device.SetListener(Listener{position, rotation});
}

void OpenAlAudioBackend::Update(float unscaledDt) {
  // Voices whose clip has finished decoding start now.
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    if (it->second.decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    Start(it->first, it->second.clip, it->second.params);
    it = m_Pending.erase(it);
  }
  for (auto it = m_Decoding.begin(); it != m_Decoding.end();) {
    it = it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? m_Decoding.erase(it) : ++it;
  }
  // Finished one-shots: forget them here and let the device release their sources.
  bool ducking = false;
  for (auto it = m_Voices.begin(); it != m_Voices.end();) {
    if (!m_Device.IsPlaying(it->second.id)) {
      m_Device.Stop(it->second.id);
      it = m_Voices.erase(it);
    } else {
      ducking = ducking || it->second.ducks;
      ++it;
    }
  }
  // The music comes back over about a second once the loud moment is over.
  const float target = ducking ? kDuckGain : 1.0f;
  const float step = std::max(0.0f, unscaledDt) * (1.0f - kDuckGain) / 1.2f;
  m_fDuck = m_fDuck < target ? std::min(target, m_fDuck + step) : target;
  m_Device.SetMusicDuck(m_fDuck);
  m_Device.Collect();
  // Clips the engine let go of.
  for (auto it = m_Clips.begin(); it != m_Clips.end();) {
    if (it->second.source.expired()) {
      m_Device.FreeClip(it->second.id);
      it = m_Clips.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gw::render
