#include "platform/clock/clock.h"

#include <chrono>
#include <ctime>

namespace gw {

bool Clock::s_bSet = false;
DateTime Clock::s_tLocal{};
bool Clock::s_bOffsetSet = false;
std::int64_t Clock::s_nOffset = 0;

namespace {

std::int64_t SystemUtcTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
  return DateTime::UnixEpochTicks + ticks.count();
}

std::int64_t SystemOffsetTicks() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime Clock::SystemLocalNow() {
  return DateTime::FromTicks(SystemUtcTicks() + SystemOffsetTicks(), DateTimeKind::Local);
}

DateTime Clock::Now() { return s_bSet ? s_tLocal : SystemLocalNow(); }

DateTime Clock::UtcNow() {
  if (!s_bSet) return DateTime::FromTicks(SystemUtcTicks(), DateTimeKind::Utc);
  return DateTime::FromTicks(s_tLocal.m_nTicks - UtcOffsetTicks(), DateTimeKind::Utc);
}

void Clock::Set(const DateTime& local) {
  s_bSet = true;
  s_tLocal = DateTime{local.m_nTicks, DateTimeKind::Local};
}

void Clock::Advance(double seconds) {
  if (!s_bSet) Set(SystemLocalNow());
  s_tLocal = s_tLocal.AddSeconds(seconds);
}

void Clock::UseSystemTime() {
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
