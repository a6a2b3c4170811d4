#pragma once
// Where the service takes the time from. Boards change at local midnight, so tests
// set the time instead of waiting for it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace gw::server {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since the Unix epoch.
  virtual std::int64_t NowMicros() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t NowMicros() const override;
};

// A clock the tests set and advance.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t nMicros) : m_nMicros(nMicros) {}
  std::int64_t NowMicros() const override { return m_nMicros.load(); }
  void Set(std::int64_t nMicros) { m_nMicros.store(nMicros); }
  void Advance(std::int64_t nMicros) { m_nMicros.fetch_add(nMicros); }

 private:
  std::atomic<std::int64_t> m_nMicros;
};

// A clock read from a file holding Unix seconds, for tests that run the real
// executable; the file is read again on every call, so a test moves time by
// rewriting it. Falls back to the system time while the file is unreadable.
class FileClock final : public Clock {
 public:
  explicit FileClock(std::string strPath) : m_strPath(std::move(strPath)) {}
  std::int64_t NowMicros() const override;

 private:
  std::string m_strPath;
};

// The server-local calendar day of a time, as yyyymmdd (20261223).
int LocalDay(std::int64_t nMicros);

// One calendar day on the store clocks (microseconds).
inline constexpr std::int64_t MICROS_PER_DAY = 86400LL * 1000000LL;

std::unique_ptr<Clock> MakeClock(const std::string& strTestClockFile);

}  // namespace gw::server
