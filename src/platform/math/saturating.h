#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Integer arithmetic on numbers that come from outside (a save file may hold any 32-bit
// value): results are held at the 32-bit limits instead of overflowing.
namespace gw {

inline int32_t ClampToInt32(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a + b; b may be any 32-bit amount, so the sum is exact in 64 bits.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
  return ClampToInt32(int64_t{a} + std::clamp<int64_t>(b, -(int64_t{1} << 32), int64_t{1} << 32));
}

inline int32_t SaturatingMul(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} * int64_t{b}); }

}  // namespace gw
