#pragma once

// Loudness of 16-bit PCM as ITU-R BS.1770 measures it (K-weighted, gated), so the
// mix targets of docs/audio.md can be checked in code. A clip shorter than one
// 400 ms block counts as a single block.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw::audio {

struct Levels {
  double integratedLufs = -100.0;
  double peakDbfs = -100.0;  // sample peak
  double rmsDbfs = -100.0;   // all channels together
  std::vector<double> channelRmsDbfs;
};

// `pcm` is interleaved with `channels` channels at `sampleRate`.
Levels Measure(const std::vector<std::int16_t>& pcm, int channels, int sampleRate);

}  // namespace gw::audio
