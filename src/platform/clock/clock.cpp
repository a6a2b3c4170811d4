/*
 * Answers what time it is, either from the system clock or from a held local time, with s_bSet
 * choosing between them. A held time is stored as local, and its UTC form is worked out by
 * subtracting the offset. The times it builds pass through MakeTime, which keeps them in the valid
 * tick range.
 */
#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace gw {

bool Clock::s_bSet = false;
DateTime Clock::s_tLocal{};
bool Clock::s_bOffsetSet = false;
std::int64_t Clock::s_nOffset = 0;

namespace {

// Ticks of 1970-01-01 00:00:00, the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

DateTime MakeTime(std::int64_t ticks, DateTimeKind kind) {
  DateTime t;
  t.Ticks = ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
  t.Kind = static_cast<std::uint8_t>(kind);
  return t;
}

std::int64_t SystemUtcTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // One ten-millionth of a second is one tick, so the count adds directly to the epoch's ticks.
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
  return kUnixEpochTicks + ticks.count();
}

std::int64_t SystemOffsetTicks() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // If the conversion fails, the offset is 0 and local time equals UTC.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime Clock::SystemLocalNow() {
  return MakeTime(SystemUtcTicks() + SystemOffsetTicks(), DateTimeKind::Local);
}

DateTime Clock::Now() { return s_bSet ? s_tLocal : SystemLocalNow(); }

DateTime Clock::UtcNow() {
  if (!s_bSet) return MakeTime(SystemUtcTicks(), DateTimeKind::Utc);
  return MakeTime(s_tLocal.Ticks - UtcOffsetTicks(), DateTimeKind::Utc);
}

void Clock::Set(const DateTime& local) {
  s_bSet = true;
  s_tLocal = MakeTime(local.Ticks, DateTimeKind::Local);
}

void Clock::Advance(double seconds) {
  // This runs before the check on seconds, so even a non-finite value leaves the clock fixed.
  if (!s_bSet) Set(SystemLocalNow());
  // Whole ticks in integers: a double cannot hold today's tick count to the tick.
  if (!std::isfinite(seconds)) return;
  const double limit = static_cast<double>(DateTime::MaxTicks);
  // Clamping comes before the cast because converting a double outside the integer's range is
  // undefined. The limit also keeps the sum below from overflowing 64 bits, and MakeTime then
  // trims it.
  const double moved = std::clamp(std::round(seconds * DateTime::TicksPerSecond), -limit, limit);
  s_tLocal = MakeTime(s_tLocal.Ticks + static_cast<std::int64_t>(moved), DateTimeKind::Local);
}

void Clock::UseSystemTime() {
  // Both flags are cleared, so an offset given for a held time does not outlive it.
  s_bSet = false;
  s_bOffsetSet = false;
}

bool Clock::IsSet() { return s_bSet; }

std::int64_t Clock::UtcOffsetTicks() { return s_bOffsetSet ? s_nOffset : SystemOffsetTicks(); }

void Clock::SetUtcOffset(std::int64_t ticks) {
  s_bOffsetSet = true;
  s_nOffset = ticks;
}

}  // namespace gw
