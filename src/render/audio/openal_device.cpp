/*
 * Plays uploaded clips as voices of one or two OpenAL sources. Open or OpenLoopback must succeed
 * first; until then LoadClip and Play return 0, so the voice and clip maps stay empty and the
 * loops over them do nothing. Apply is the one place where a voice's parameters, its channel's
 * volume and switch, the music duck and the listener become source settings, so a change to any of
 * these is stored first and then applied again to the voices it touches. Ids count up from 1,
 * which leaves 0 to mean failure.
 */
#include "render/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

namespace gw::render {
namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Distances in the game are metres; the placed share fades from 5 m and is at
// a tenth by 50.
constexpr float kReferenceDistance = 5.0f;
// The inverse model gives 5 / (5 + (d - 5)): 0.5 at 10 m and 0.1 at 50 m. Beyond that the clamp
// holds it at 0.1, so a far source never fades out fully.
constexpr float kMaxDistance = 50.0f;
}  // namespace

// The order matters: OpenAL will not delete a buffer that a source still uses, nor close a device
// that still has a context. Without a context there is nothing to free, since a failed start has
// already closed its device.
OpenAlDevice::~OpenAlDevice() {
  if (m_pContext == nullptr) return;
  for (auto& [id, v] : m_Voices) Release(v);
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
  return Start();
}

bool OpenAlDevice::OpenLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
    m_strError = "OpenAL has no loopback devices";
    return false;
  }
  // Fetched with a null device because this function is needed before any device exists.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  m_pDevice = open ? open(nullptr) : nullptr;
  if (m_pDevice == nullptr) {
    m_strError = "cannot open an OpenAL loopback device";
    return false;
  }
  // Pairs of key and value ended by 0. Stereo shorts have to match the two 16-bit samples per
  // frame that Render makes room for.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY,            sampleRate,      0};
  m_pContext = alcCreateContext(Dev(m_pDevice), attrs);
  if (m_pContext == nullptr || alcMakeContextCurrent(Ctx(m_pContext)) == ALC_FALSE) {
    m_strError = "cannot start an OpenAL loopback device";
    if (m_pContext != nullptr) alcDestroyContext(Ctx(m_pContext));
    m_pContext = nullptr;
    alcCloseDevice(Dev(m_pDevice));
    m_pDevice = nullptr;
    return false;
  }
  m_bLoopback = true;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  SetListener(m_Listener);
  return true;
}

// Takes over the device Open has just opened. On failure it closes that device and clears both
// pointers, so IsOpen stays false and the destructor has nothing to do.
bool OpenAlDevice::Start() {
  m_pContext = alcCreateContext(Dev(m_pDevice), nullptr);
  if (m_pContext == nullptr || alcMakeContextCurrent(Ctx(m_pContext)) == ALC_FALSE) {
    // The name is read here because DeviceName needs the device still open.
    m_strError = "cannot start audio on " + DeviceName();
    if (m_pContext != nullptr) alcDestroyContext(Ctx(m_pContext));
    m_pContext = nullptr;
    alcCloseDevice(Dev(m_pDevice));
    m_pDevice = nullptr;
    return false;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  SetListener(m_Listener);
  return true;
}

std::vector<std::int16_t> OpenAlDevice::Render(int frames) {
  std::vector<std::int16_t> out;
  if (!m_bLoopback || frames <= 0) return out;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Dev(m_pDevice), "alcRenderSamplesSOFT"));
  if (render == nullptr) return out;
  // Two samples a frame: 480 frames give 960 values.
  out.resize(static_cast<size_t>(frames) * 2);
  render(Dev(m_pDevice), out.data(), frames);
  return out;
}

std::string OpenAlDevice::DeviceName() const {
  if (m_pDevice == nullptr) return {};
  const ALCchar* name = alcGetString(Dev(m_pDevice), ALC_DEVICE_SPECIFIER);
  return name ? name : "?";
}

int OpenAlDevice::LoadClip(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
  if (!IsOpen() || samples.empty() || sampleRate <= 0 || (channels != 1 && channels != 2)) return 0;
  ALuint buffer = 0;
  // Clears any older error, so the check below sees only the calls made here.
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
    // Both sources of a voice hold the same buffer, so looking at the flat one is enough.
    alGetSourcei(v->second.flat, AL_BUFFER, &buffer);
    if (static_cast<ALuint>(buffer) == it->second) {
      Release(v->second);
      v = m_Voices.erase(v);
    } else {
      ++v;
    }
  }
  alDeleteBuffers(1, &it->second);
  m_Clips.erase(it);
}

// Stops and deletes the sources but leaves the entry in m_Voices; Stop, Collect and FreeClip erase
// it themselves.
void OpenAlDevice::Release(Voice& v) {
  const ALuint sources[2] = {v.flat, v.placed};
  const ALsizei n = v.placed != 0 ? 2 : 1;
  alSourceStopv(n, sources);
  alDeleteSources(n, sources);
  v.flat = v.placed = 0;
}

void OpenAlDevice::Apply(const Voice& v) {
  const auto ch = static_cast<size_t>(v.params.channel);
  // For example, music at volume 0.8 on a channel at 0.5 has gain 0.4, and a duck of 0.35 makes it
  // 0.14; a blend of 0.5 then gives each source 0.07.
  float gain = EffectiveGain(v.params.volume, m_fVolume[ch], m_bOn[ch]);
  if (v.params.channel == AudioChannel::e_MUSIC) gain *= m_fDuck;
  BlendGains split = SplitBlend(v.params.spatialBlend);
  // The default split is 1 flat and 0 placed, so the placed share is not lost from the sound.
  if (v.placed == 0) split = BlendGains{};  // no second source: heard flat
  // OpenAL accepts only pitches above zero; anything up to 0.01, or NaN, plays at normal speed.
  const float pitch = v.params.pitch > 0.01f ? v.params.pitch : 1.0f;

  // The flat share sits on the listener and never fades.
  alSourcef(v.flat, AL_GAIN, gain * split.flat);
  alSourcei(v.flat, AL_LOOPING, v.params.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.flat, AL_PITCH, pitch);
  alSourcei(v.flat, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(v.flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(v.flat, AL_ROLLOFF_FACTOR, 0.0f);
  if (v.placed == 0) return;

  // The placed share pans and fades with its place relative to the listener.
  alSourcef(v.placed, AL_GAIN, gain * split.placed);
  alSourcei(v.placed, AL_LOOPING, v.params.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.placed, AL_PITCH, pitch);
  alSourcei(v.placed, AL_SOURCE_RELATIVE, AL_TRUE);
  const glm::vec3 p = ListenerRelative(m_Listener, v.params.position);
  alSource3f(v.placed, AL_POSITION, p.x, p.y, p.z);
  alSourcef(v.placed, AL_REFERENCE_DISTANCE, kReferenceDistance);
  alSourcef(v.placed, AL_MAX_DISTANCE, kMaxDistance);
  alSourcef(v.placed, AL_ROLLOFF_FACTOR, 1.0f);
}

int OpenAlDevice::Play(int clip, const VoiceParams& params) {
  auto it = m_Clips.find(clip);
  if (!IsOpen() || it == m_Clips.end()) return 0;
  Voice v;
  v.params = params;
  alGetError();
  alGenSources(1, &v.flat);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: skip this sound
  alGenSources(1, &v.placed);
  if (alGetError() != AL_NO_ERROR) v.placed = 0;  // one source left: play it flat
  alSourcei(v.flat, AL_BUFFER, static_cast<ALint>(it->second));
  if (v.placed != 0) alSourcei(v.placed, AL_BUFFER, static_cast<ALint>(it->second));
  // Applied before the start, so the first mixed samples already have the right gain and place.
  Apply(v);
  // Both shares start in the same mixing step, so they stay sample-aligned.
  const ALuint sources[2] = {v.flat, v.placed};
  alSourcePlayv(v.placed != 0 ? 2 : 1, sources);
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
  Release(it->second);
  m_Voices.erase(it);
}

// The flat source speaks for the voice, because the placed one may be missing.
bool OpenAlDevice::IsPlaying(int voice) const {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.flat, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Adds the shares back together, so 0.07 and 0.07 read as 0.14. Fading by distance is not
// included, as AL_GAIN is only the value that Apply set.
float OpenAlDevice::VoiceGain(int voice) const {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return 0.0f;
  ALfloat flat = 0.0f, placed = 0.0f;
  alGetSourcef(it->second.flat, AL_GAIN, &flat);
  if (it->second.placed != 0) alGetSourcef(it->second.placed, AL_GAIN, &placed);
  return flat + placed;
}

void OpenAlDevice::Collect() {
  for (auto it = m_Voices.begin(); it != m_Voices.end();) {
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.flat, AL_SOURCE_STATE, &state);
    // A looping source does not stop by itself, so a looping voice stays until Stop or FreeClip.
    if (state == AL_STOPPED) {
      Release(it->second);
      it = m_Voices.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlDevice::SetListener(const Listener& listener) {
  // Kept even while closed, so voices started after opening use the latest listener.
  m_Listener = listener;
  if (!IsOpen()) return;
  // Voices are listener-relative, so the OpenAL listener itself stays put.
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  // Source positions are relative to the listener, so each move means working them out again.
  for (auto& [id, v] : m_Voices) Apply(v);
}

// Switching a channel off only sets its gain to 0; its voices play on and are heard again from
// wherever they have got to.
void OpenAlDevice::SetChannel(AudioChannel channel, float volume, bool on) {
  const auto ch = static_cast<size_t>(channel);
  m_fVolume[ch] = volume;
  m_bOn[ch] = on;
  for (auto& [id, v] : m_Voices) {
    if (v.params.channel == channel) Apply(v);
  }
}

void OpenAlDevice::SetMusicDuck(float gain) {
  // The back end calls this on each update, mostly with the same gain, and then no source needs
  // touching.
  if (gain == m_fDuck) return;
  m_fDuck = gain;
  for (auto& [id, v] : m_Voices) {
    if (v.params.channel == AudioChannel::e_MUSIC) Apply(v);
  }
}

}  // namespace gw::render
