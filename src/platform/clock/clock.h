#pragma once

#include <cstdint>

#include "platform/encoding/date_time.h"

namespace gw {

// The game's one source of the local date and time. By default it follows the
// system clock; once set (by a test, the driver or --clock) it holds that time and
// moves only when advanced, so timed recoveries and daily resets can be driven exactly.
class Clock {
 public:
  // Local date-time now, kind Local.
  static DateTime Now();
  // The same instant in UTC, kind Utc.
  static DateTime UtcNow();

  // Fixes the local time (any kind is taken as local wall time).
  static void Set(const DateTime& local);
  // Moves a set clock by seconds (negative goes back); a system clock is first fixed at now.
  static void Advance(double seconds);
  // Back to the system clock.
  static void UseSystemTime();
  static bool IsSet();

  // Offset of local time from UTC in ticks. A set clock keeps the offset it was given
  // (the system's at the time of Set unless SetUtcOffset names another).
  static std::int64_t UtcOffsetTicks();
  static void SetUtcOffset(std::int64_t ticks);

 private:
  static DateTime SystemLocalNow();
  static bool s_bSet;
  static DateTime s_tLocal;
  static bool s_bOffsetSet;
  static std::int64_t s_nOffset;
};

}  // namespace gw
