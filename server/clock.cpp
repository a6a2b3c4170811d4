#include "server/clock.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>

namespace gw::server {

std::int64_t SystemClock::NowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t FileClock::NowMicros() const {
  std::ifstream in(m_strPath);
  double seconds = 0;
  if (in >> seconds) return static_cast<std::int64_t>(seconds * 1e6);
  return SystemClock().NowMicros();
}

int LocalDay(std::int64_t nMicros) {
  std::time_t seconds = static_cast<std::time_t>(nMicros / 1000000);
  if (nMicros < 0 && nMicros % 1000000 != 0) --seconds;
  // Every request asks, and localtime_r takes the C library's one time-zone lock each
  // time. Offsets and their changes fall on whole minutes, so the day found for a
  // minute holds for all of it (in the same zone: tzset() to another one shows in
  // the standard offset it sets).
  const std::time_t minute = seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
  struct Cached {
    std::time_t minute;
    long zone;
    int day;
  };
  thread_local Cached cached{std::numeric_limits<std::time_t>::min(), 0, 0};
  if (cached.minute == minute && cached.zone == ::timezone) return cached.day;
  std::tm local{};
  localtime_r(&seconds, &local);
  cached = {minute, ::timezone, (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday};
  return cached.day;
}

std::unique_ptr<Clock> MakeClock(const std::string& strTestClockFile) {
  if (strTestClockFile.empty()) return std::make_unique<SystemClock>();
  return std::make_unique<FileClock>(strTestClockFile);
}

}  // namespace gw::server
