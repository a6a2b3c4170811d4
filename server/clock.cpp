#include "server/clock.h"

#include <chrono>
#include <ctime>
#include <fstream>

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
  std::tm local{};
  localtime_r(&seconds, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::unique_ptr<Clock> MakeClock(const std::string& strTestClockFile) {
  if (strTestClockFile.empty()) return std::make_unique<SystemClock>();
  return std::make_unique<FileClock>(strTestClockFile);
}

}  // namespace gw::server
