/*
 * Tracks voices as entries in a map and outputs no sound. Play hands out an id and Update ages the
 * voice until its clip ends. The other calls look the id up, so using one whose voice has ended
 * does nothing.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"

namespace gw {

VoiceId HeadlessAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip) return 0;
  const VoiceId id = m_next++;
  // The oldest record leaves before a new one enters, so the history holds at most kHistoryLimit.
  if (m_history.size() == kHistoryLimit) m_history.pop_front();
  m_history.push_back(Record{clip->key, params});
  // This moves the clip away, so the record above has to read its key first.
  m_voices[id] = Voice{std::move(clip), params, 0.0f};
  return id;
}

void HeadlessAudioBackend::Stop(VoiceId voice) { m_voices.erase(voice); }

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const { return m_voices.count(voice) != 0; }

void HeadlessAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
  auto it = m_voices.find(voice);
  if (it != m_voices.end()) it->second.params = params;
}

void HeadlessAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
  m_listenerPosition = position;
  m_listenerRotation = rotation;
}

void HeadlessAudioBackend::Update(float unscaledDt) {
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    Voice& v = it->second;
    // A negative pitch counts as 0 and holds the voice in place; pitch 2 with a step of 0.5 adds 1
    // second.
    v.elapsed += unscaledDt * std::max(0.0f, v.params.pitch);
    const float length = v.clip->length();
    // A looping clip of length 0 falls through and ends, because fmod by 0 would give NaN.
    if (v.params.loop && length > 0.0f) {
      v.elapsed = std::fmod(v.elapsed, length);
      ++it;
    } else if (v.elapsed >= length) {
      it = m_voices.erase(it);
    } else {
      ++it;
    }
  }
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::voice(VoiceId id) const {
  auto it = m_voices.find(id);
  return it == m_voices.end() ? nullptr : &it->second;
}

}  // namespace gw
