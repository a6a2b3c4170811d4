/*
 * Measures peak, RMS and gated loudness from one pass over the samples. Each channel runs through
 * its own Shelf and HighPass filters, and the squared results are added per frame into one power
 * curve, while peak and RMS are taken from the unfiltered samples. The curve is then averaged over
 * overlapping blocks, and two gates choose the blocks that count.
 */
#include "audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace gw::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  // z1 has to be updated before z2, because it needs the z2 of the previous sample. The state
  // carries over between calls, so an instance serves one channel, with samples in order.
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The standard's two K-weighting stages, designed for any rate from their analogue
// prototypes (a high shelf of +4 dB above ~1.7 kHz, a high-pass at ~38 Hz).
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The small offset keeps silence finite: a power of 0 gives -200 dB instead of minus infinity.
double Db(double power) { return 10.0 * std::log10(power + 1e-20); }

}  // namespace

Levels Measure(const std::vector<std::int16_t>& pcm, int channels, int sampleRate) {
  Levels out;
  // Less than one whole frame returns the defaults, which also keeps the divisions by frames below
  // away from zero.
  if (channels <= 0 || sampleRate <= 0 || pcm.size() < static_cast<std::size_t>(channels)) return out;
  const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
  std::vector<double> weighted(frames, 0.0);  // K-weighted power summed over channels
  std::vector<double> sumSq(static_cast<std::size_t>(channels), 0.0);
  double peak = 0.0;
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(sampleRate), hp = HighPass(sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = pcm[i * channels + c] / 32768.0;
      peak = std::max(peak, std::abs(x));
      sumSq[c] += x * x;
      const double y = hp.Run(shelf.Run(x));
      weighted[i] += y * y;
    }
  }
  out.peakDbfs = 20.0 * std::log10(peak + 1e-12);
  double total = 0.0;
  for (double s : sumSq) {
    out.channelRmsDbfs.push_back(Db(s / frames));
    total += s;
  }
  out.rmsDbfs = Db(total / (frames * static_cast<double>(channels)));

  // 400 ms blocks every 100 ms; absolute gate at -70 LUFS, relative gate 10 LU below.
  const std::size_t block = static_cast<std::size_t>(0.4 * sampleRate), hop = static_cast<std::size_t>(0.1 * sampleRate);
  std::vector<double> blocks;
  const auto mean = [&](std::size_t from, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = from; i < from + n; ++i) s += weighted[i];
    return s / static_cast<double>(n);
  };
  if (frames < block) {
    blocks.push_back(mean(0, frames));
  } else {
    for (std::size_t at = 0; at + block <= frames; at += hop) blocks.push_back(mean(at, block));
  }
  std::vector<double> kept;
  for (double b : blocks) {
    if (-0.691 + Db(b) > -70.0) kept.push_back(b);
  }
  // For near silence the loudness stays at its default of -100, though peak and RMS are already
  // filled in.
  if (kept.empty()) return out;
  double avg = 0.0;
  for (double b : kept) avg += b;
  avg /= static_cast<double>(kept.size());
  // The average is of powers, not decibels. With one block at -20 LUFS and one at -40, it is about
  // -23, the gate lies near -33, and the quieter block drops out.
  const double relative = -0.691 + Db(avg) - 10.0;
  double gated = 0.0;
  std::size_t n = 0;
  for (double b : kept) {
    if (-0.691 + Db(b) > relative) {
      gated += b;
      ++n;
    }
  }
  out.integratedLufs = n == 0 ? -100.0 : -0.691 + Db(gated / static_cast<double>(n));
  return out;
}

}  // namespace gw::audio
