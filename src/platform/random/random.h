#pragma once

#include <array>
#include <cstdint>

namespace gw {

// A small, fully specified generator (xoshiro256**) seeded through splitmix64.
// Everything about it is defined here, so a seed gives the same draws on every
// compiler and standard library; std distributions do not promise that.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0x5EED5EEDULL);

  void Seed(std::uint64_t seed);
  std::uint64_t Next();

  // A whole number from a to b, both ends included (the ends may come in either order).
  int Int(int a, int b);
  // A uniform real number in [a, b] (either order).
  float Real(float a, float b);
  // A uniform real in [0, 1), 53 bits.
  double Unit();

  // The whole generator state, so a run can be snapshotted and resumed.
  std::array<std::uint64_t, 4> State() const { return m_State; }
  void SetState(const std::array<std::uint64_t, 4>& state);

 private:
  std::uint64_t Below(std::uint64_t bound);  // uniform in [0, bound), bound > 0
  std::array<std::uint64_t, 4> m_State{};
};

// The one random service of the game. Every gameplay draw goes through it, in the
// order the rule gives, so that a seeded run repeats exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t CurrentSeed();
  static int Int(int a, int b);
  static float Real(float a, float b);
  static RandomGenerator& Generator();

 private:
  static std::uint64_t s_Seed;
};

}  // namespace gw
