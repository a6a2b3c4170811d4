/*
 * Checks a process-wide clock that follows the system time until a test sets or advances it, and
 * then stands still at the chosen moment. Now gives local time, and UtcNow derives from it by the
 * UTC offset. As the state is static, each test must hand the clock back to system time at its
 * end.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

// Dereferences the optional from FromCivil unchecked, so use it only with dates that exist.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *DateTime::FromCivil(y, mo, d, h, mi, s); }

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::UseSystemTime(); }
};

TEST_F(ClockTest, SetHoldsAndAdvanceMoves) {
  Clock::Set(At(2026, 12, 24, 8));
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(ToIsoString(Clock::Now()), "2026-12-24T08:00:00");
  EXPECT_EQ(Clock::Now().Kind, static_cast<std::uint8_t>(DateTimeKind::Local));
  EXPECT_EQ(Clock::Now().Ticks, 639336960000000000);  // .NET ticks of that local time
  Clock::Advance(3600);
  EXPECT_EQ(ToIsoString(Clock::Now()), "2026-12-24T09:00:00");
  Clock::Advance(-86400);
  EXPECT_EQ(ToIsoString(Clock::Now()), "2026-12-23T09:00:00");
  // Fractions of a second are kept: the clock stood on a whole second, so the remainder is exactly
  // half of TicksPerSecond.
  Clock::Advance(0.5);
  EXPECT_EQ(Clock::Now().Ticks % DateTime::TicksPerSecond, DateTime::TicksPerSecond / 2);
}

// The digits are kept and only the kind changes; midnight given as UTC stays midnight, with no
// shift by the offset.
TEST_F(ClockTest, SetTakesAnyKindAsLocalWallTime) {
  Clock::Set(*DateTime::FromCivil(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(Clock::Now().Kind, static_cast<std::uint8_t>(DateTimeKind::Local));
  EXPECT_EQ(ToIsoString(Clock::Now()), "2026-01-01T00:00:00");
}

TEST_F(ClockTest, AdvanceAcrossMidnightAndYearEnd) {
  Clock::Set(At(2026, 12, 31, 23, 59, 30));
  // 23:59:30 plus 45 seconds is 00:00:15 on the first day of 2027, so every part of the date rolls
  // over.
  Clock::Advance(45);
  EXPECT_EQ(Clock::Now().Year(), 2027);
  EXPECT_EQ(Clock::Now().Day(), 1);
  EXPECT_EQ(Clock::Now().Second(), 15);
}

TEST_F(ClockTest, UtcNowUsesTheOffset) {
  Clock::Set(At(2026, 12, 24, 8));
  // The offset is in ticks. Nine hours before 08:00 is 23:00 on the day before.
  Clock::SetUtcOffset(9 * 3600 * DateTime::TicksPerSecond);
  EXPECT_EQ(ToIsoString(Clock::UtcNow()), "2026-12-23T23:00:00Z");
  EXPECT_EQ(Clock::UtcNow().Kind, static_cast<std::uint8_t>(DateTimeKind::Utc));
}

TEST_F(ClockTest, SystemClockIsLiveUntilAdvanced) {
  const DateTime a = Clock::Now();
  EXPECT_FALSE(Clock::IsSet());
  EXPECT_GE(a.Year(), 2024);
  EXPECT_EQ(a.Kind, static_cast<std::uint8_t>(DateTimeKind::Local));
  Clock::Advance(60);  // fixes the clock at now first, then moves it
  EXPECT_TRUE(Clock::IsSet());
  const double moved = static_cast<double>(Clock::Now().Ticks - a.Ticks) / DateTime::TicksPerSecond;
  // Real time passes between the two reads of the system clock, hence the tolerance of 5 seconds.
  EXPECT_NEAR(moved, 60.0, 5.0);
}

}  // namespace
}  // namespace gw
