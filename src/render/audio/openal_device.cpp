#include "render/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <spdlog/spdlog.h>

namespace gw::render {
namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

OpenAlDevice::~OpenAlDevice() {
  if (m_pContext == nullptr) return;
  for (auto& [id, v] : m_Voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, buffer] : m_Clips) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(m_pContext));
  alcCloseDevice(Dev(m_pDevice));
}

bool OpenAlDevice::Open(const std::string& deviceName) {
  m_pDevice = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (m_pDevice == nullptr) {
    m_strError = "no audio output device" + (deviceName.empty() ? std::string() : " '" + deviceName + "'");
    return false;
  }
  m_pContext = alcCreateContext(Dev(m_pDevice), nullptr);
  if (m_pContext == nullptr || alcMakeContextCurrent(Ctx(m_pContext)) == ALC_FALSE) {
    m_strError = "cannot start audio on " + DeviceName();
    if (m_pContext != nullptr) alcDestroyContext(Ctx(m_pContext));
    m_pContext = nullptr;
    alcCloseDevice(Dev(m_pDevice));
    m_pDevice = nullptr;
    return false;
  }
  // Distances in the game are metres; sounds fade from 5 m and are quiet by 50.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  SetListener(m_Listener);
  return true;
}

std::string OpenAlDevice::DeviceName() const {
  if (m_pDevice == nullptr) return {};
  const ALCchar* name = alcGetString(Dev(m_pDevice), ALC_DEVICE_SPECIFIER);
  return name ? name : "?";
}

int OpenAlDevice::LoadClip(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
  if (!IsOpen() || samples.empty() || sampleRate <= 0 || (channels != 1 && channels != 2)) return 0;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  const int id = m_nNextClip++;
  m_Clips.emplace(id, buffer);
  return id;
}

void OpenAlDevice::FreeClip(int clip) {
  auto it = m_Clips.find(clip);
  if (it == m_Clips.end()) return;
  // Voices still using the buffer must let go first, or OpenAL refuses.
  for (auto v = m_Voices.begin(); v != m_Voices.end();) {
    ALint buffer = 0;
    alGetSourcei(v->second.source, AL_BUFFER, &buffer);
    if (static_cast<ALuint>(buffer) == it->second) {
      alSourceStop(v->second.source);
      alDeleteSources(1, &v->second.source);
      v = m_Voices.erase(v);
    } else {
      ++v;
    }
  }
  alDeleteBuffers(1, &it->second);
  m_Clips.erase(it);
}

void OpenAlDevice::Apply(const Voice& v) {
  const auto ch = static_cast<size_t>(v.params.channel);
  alSourcef(v.source, AL_GAIN, EffectiveGain(v.params.volume, m_fVolume[ch], m_bOn[ch]));
  alSourcei(v.source, AL_LOOPING, v.params.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.source, AL_PITCH, v.params.pitch > 0.01f ? v.params.pitch : 1.0f);
  // Always listener-relative: the blend already scaled the offset.
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
  const glm::vec3 p = ListenerRelative(m_Listener, v.params.position, v.params.spatialBlend);
  alSource3f(v.source, AL_POSITION, p.x, p.y, p.z);
  alSourcef(v.source, AL_REFERENCE_DISTANCE, 5.0f);
  alSourcef(v.source, AL_MAX_DISTANCE, 50.0f);
}

int OpenAlDevice::Play(int clip, const VoiceParams& params) {
  auto it = m_Clips.find(clip);
  if (!IsOpen() || it == m_Clips.end()) return 0;
  Voice v;
  v.params = params;
  alGetError();
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: skip this sound
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(it->second));
  Apply(v);
  alSourcePlay(v.source);
  const int id = m_nNextVoice++;
  m_Voices.emplace(id, v);
  return id;
}

void OpenAlDevice::Update(int voice, const VoiceParams& params) {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return;
  it->second.params = params;
  Apply(it->second);
}

void OpenAlDevice::Stop(int voice) {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  m_Voices.erase(it);
}

bool OpenAlDevice::IsPlaying(int voice) const {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlDevice::VoiceGain(int voice) const {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return 0.0f;
  ALfloat gain = 0.0f;
  alGetSourcef(it->second.source, AL_GAIN, &gain);
  return gain;
}

void OpenAlDevice::Collect() {
  for (auto it = m_Voices.begin(); it != m_Voices.end();) {
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
      alDeleteSources(1, &it->second.source);
      it = m_Voices.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlDevice::SetListener(const Listener& listener) {
  m_Listener = listener;
  if (!IsOpen()) return;
  // Voices are listener-relative, so the OpenAL listener itself stays put.
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  for (auto& [id, v] : m_Voices) Apply(v);
}

void OpenAlDevice::SetChannel(AudioChannel channel, float volume, bool on) {
  const auto ch = static_cast<size_t>(channel);
  m_fVolume[ch] = volume;
  m_bOn[ch] = on;
  for (auto& [id, v] : m_Voices) {
    if (v.params.channel == channel) Apply(v);
  }
}

}  // namespace gw::render
