/*
 * Produces repeatable random numbers from four 64-bit state words. Seed fills them, Next advances
 * them, and the integer and real draws take their bits from Next, so the order and number of draws
 * decide later results. Random forwards to one shared generator.
 */
#include "platform/random/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gw {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // SplitMix64 advances x by reference, so the four words differ and no seed can give the all-zero
  // state.
  for (auto& s : m_State) s = SplitMix64(x);
}

void RandomGenerator::SetState(const std::array<std::uint64_t, 4>& state) {
  m_State = state;
  // The all-zero state is the one state xoshiro never leaves.
  if (std::all_of(m_State.begin(), m_State.end(), [](std::uint64_t v) { return v == 0; })) {
    Seed(0);
  }
}

std::uint64_t RandomGenerator::Next() {
  const std::uint64_t result = Rotl(m_State[1] * 5, 7) * 9;
  // Saved before m_State[1] changes; the updates below depend on their order.
  const std::uint64_t t = m_State[1] << 17;
  m_State[2] ^= m_State[0];
  m_State[3] ^= m_State[1];
  m_State[1] ^= m_State[2];
  m_State[0] ^= m_State[3];
  m_State[2] ^= t;
  m_State[3] = Rotl(m_State[3], 45);
  return result;
}

// With bound 10, UINT64_MAX leaves remainder 5, so the limit is a multiple of 10 and values from
// it upward are drawn again. One call may thus use several draws.
std::uint64_t RandomGenerator::Below(std::uint64_t bound) {
  // Rejection sampling on the top of the range keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
  std::uint64_t v;
  do {
    v = Next();
  } while (v >= limit);
  return v % bound;
}

int RandomGenerator::Int(int a, int b) {
  if (a > b) std::swap(a, b);
  // Widening first avoids int overflow across the full range. For -2 to 3 the span is 6, so Below
  // returns 0 to 5.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a)) + 1;
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(Below(span)));
}

double RandomGenerator::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

float RandomGenerator::Real(float a, float b) {
  if (a > b) std::swap(a, b);
  // Returns before Next, so the sequence does not advance.
  if (!std::isfinite(a) || !std::isfinite(b)) return a;
  // 24 bits over 2^24 - 1 steps makes both ends reachable.
  const double u = static_cast<double>(Next() >> 40) / static_cast<double>((1ULL << 24) - 1);
  const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * u;
  return std::clamp(static_cast<float>(v), a, b);
}

std::uint64_t Random::s_Seed = 0x5EED5EEDULL;

RandomGenerator& Random::Generator() {
  static RandomGenerator generator(s_Seed);
  return generator;
}

void Random::Seed(std::uint64_t seed) {
  s_Seed = seed;
  Generator().Seed(seed);
}

std::uint64_t Random::CurrentSeed() { return s_Seed; }
int Random::Int(int a, int b) { return Generator().Int(a, b); }
float Random::Real(float a, float b) { return Generator().Real(a, b); }

}  // namespace gw
