/*
 * Makes placeholder-free mono clips from nothing but their key: the prefix and words within it
 * choose a tune, voice or noise burst, and its hash varies pitch, length and noise. The generators
 * return float samples, which ToPcm converts at the end. Nothing random enters, so a key yields
 * the same sound each time. Registration hands SynthesiseClip to the clip registry as a provider.
 */
#include "content/sound_synth.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace gw::content {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

// FNV-1a: a stable seed per key.
std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  // Unsigned multiplication wraps at 32 bits, which the hash relies on.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A xorshift generator, whose state must not be zero: zero would map to itself and give a constant
// -1. The low 16 bits are scaled so that 0 becomes -1 and 65535 becomes 1.
struct Noise {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFF) / 32767.5f - 1.0f;
  }
};

bool Contains(std::string_view key, std::string_view part) { return key.find(part) != std::string_view::npos; }

std::vector<std::int16_t> ToPcm(const std::vector<float>& v) {
  std::vector<std::int16_t> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The layers of a voice can add up to more than 1, so samples are clamped before the cast,
    // which could otherwise overflow 16 bits.
    const float c = std::fmax(-1.0f, std::fmin(1.0f, v[i]));
    out[i] = static_cast<std::int16_t>(c * 28000.0f);
  }
  return out;
}

// A voice: a pitched buzz with a falling pitch and a soft attack, with some breath.
std::vector<float> Voice(float seconds, float pitch, float fall, float breath, Noise& n) {
  std::vector<float> v(static_cast<std::size_t>(seconds * kRate));
  float phase = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The attack takes 1/30 of a second, and the decay is scaled by the length, so a voice of any
    // duration ends near exp(-2.5), about 8 percent.
    const float env = std::fmin(1.0f, t * 30.0f) * std::exp(-t * 2.5f / seconds);
    // Phase is summed step by step because the pitch changes; this keeps the wave continuous. A
    // fall of 0.3 takes 110 Hz down to about 77 Hz.
    phase += 2.0f * kPi * pitch * (1.0f - fall * t / seconds) / kRate;
    const float buzz = std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase);
    v[i] = env * (0.45f * buzz + breath * n.Next());
  }
  return v;
}

// A shot or thud: a noise burst with a fast decay and a low body.
std::vector<float> Burst(float seconds, float decay, float body, Noise& n) {
  std::vector<float> v(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    v[i] = std::exp(-t * decay) * (0.7f * n.Next() + 0.5f * std::sin(2.0f * kPi * body * t));
  }
  return v;
}

// A looping tune: a few notes of a minor arpeggio over a drone.
std::vector<float> Tune(float seconds, float root, bool dark) {
  // Semitones above the root, so 12 doubles its frequency. Sixteen notes fill the tune and play
  // this list twice; at 8 seconds each lasts half a second.
  const float steps[] = {0, 3, 7, 10, 12, 10, 7, 3};
  std::vector<float> v(static_cast<std::size_t>(seconds * kRate));
  const float note = seconds / 16.0f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const int k = static_cast<int>(t / note) % 8;
    const float f = root * std::pow(2.0f, steps[k] / 12.0f);
    const float local = std::fmod(t, note);
    const float env = std::exp(-local * (dark ? 3.0f : 6.0f));
    v[i] = 0.25f * env * std::sin(2.0f * kPi * f * t) + 0.12f * std::sin(2.0f * kPi * root * 0.5f * t);
  }
  return v;
}

}  // namespace

std::shared_ptr<const AudioClip> SynthesiseClip(std::string_view key) {
  const bool sound = key.rfind("Sound/", 0) == 0;
  const bool music = key.rfind("Music/", 0) == 0;
  const bool ambiance = key.rfind("Ambiance/", 0) == 0;
  if (!sound && !music && !ambiance) return nullptr;
  const std::uint32_t h = Hash(key);
  // Setting the lowest bit keeps the seed from being zero.
  Noise n{h | 1u};
  const float vary = static_cast<float>(h % 100) / 100.0f;  // 0 .. 0.99 per key
  std::vector<float> samples;
  if (music) {
    samples = Tune(8.0f, 110.0f + 40.0f * vary, Contains(key, "night"));
  } else if (ambiance) {
    samples = Burst(4.0f, 0.3f, 40.0f + 20.0f * vary, n);
  } else if (Contains(key, "/zombie/") || Contains(key, "zombie")) {
    const bool big = Contains(key, "tank") || Contains(key, "boomer");
    const bool female = Contains(key, "female") || Contains(key, "woman");
    // Size outranks sex here: a big zombie stays between 60 and 90 Hz even if its key also says
    // female.
    samples = Voice(0.5f + 0.5f * vary, (big ? 60.0f : (female ? 180.0f : 110.0f)) + 30.0f * vary, 0.3f, 0.35f, n);
  } else if (Contains(key, "/player/")) {
    const bool death = Contains(key, "death");
    const bool high = Contains(key, "girl") || Contains(key, "boy");
    samples = Voice(death ? 0.9f : 0.3f, (high ? 260.0f : 150.0f) + 40.0f * vary, death ? 0.5f : 0.15f, 0.1f, n);
  } else if (Contains(key, "reload") || Contains(key, "click") || Contains(key, "ui")) {
    samples = Burst(0.12f, 60.0f, 1200.0f + 800.0f * vary, n);
  } else {
    samples = Burst(0.35f, 14.0f, 70.0f + 60.0f * vary, n);
  }
  auto clip = std::make_shared<AudioClip>();
  clip->key = std::string(key);
  clip->sampleRate = kRate;
  clip->channels = 1;
  clip->samples = ToPcm(samples);
  return clip;
}

void RegisterSynthesisedSounds() {
  // A static local is initialised once, so repeated calls don't add the provider again.
  static const bool bRegistered = [] {
    AudioClipRegistry::Instance().AddProvider(SynthesiseClip);
    return true;
  }();
  (void)bRegistered;
}

}  // namespace gw::content
