// The local calendar day that decides which board a result lands on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "server/clock.h"

namespace gw::server {
namespace {

// One thread asks for instants seconds apart on each side of local midnight, in zones
// whose offsets are not whole hours, and again after the zone changes.
TEST(LocalDay, ChangesAtLocalMidnightInEveryZone) {
  struct Case {
    const char* zone;
    std::int64_t nSeconds;  // Unix time
    int nDay;
  };
  // 2026-12-23 18:15:00 UTC is midnight in Kathmandu (+05:45), 23:59:59 UTC the last
  // second of the 23rd in UTC, 2026-12-24 03:30:00 UTC midnight in St John's (-03:30).
  constexpr std::int64_t KATHMANDU_MIDNIGHT = 1798049700;
  constexpr std::int64_t UTC_MIDNIGHT = 1798070400;
  constexpr std::int64_t ST_JOHNS_MIDNIGHT = 1798083000;
  const Case cases[] = {
      {"Asia/Kathmandu", KATHMANDU_MIDNIGHT - 1, 20261223}, {"Asia/Kathmandu", KATHMANDU_MIDNIGHT, 20261224},
      {"Asia/Kathmandu", KATHMANDU_MIDNIGHT + 59, 20261224}, {"UTC", KATHMANDU_MIDNIGHT, 20261223},
      {"UTC", UTC_MIDNIGHT - 1, 20261223},                   {"UTC", UTC_MIDNIGHT, 20261224},
      {"America/St_Johns", UTC_MIDNIGHT, 20261223},         {"America/St_Johns", ST_JOHNS_MIDNIGHT - 1, 20261223},
      {"America/St_Johns", ST_JOHNS_MIDNIGHT, 20261224},    {"UTC", ST_JOHNS_MIDNIGHT, 20261224},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(LocalDay(c.nSeconds * 1000000), c.nDay) << c.zone << " " << c.nSeconds;
    EXPECT_EQ(LocalDay(c.nSeconds * 1000000 + 999999), c.nDay) << c.zone << " " << c.nSeconds;
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace
}  // namespace gw::server
