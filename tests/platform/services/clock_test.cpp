#include "platform/clock/clock.h"
#include "platform/clock/date_time.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(DateTime, TicksMatchDotNetForKnownDates) {
  struct Case {
    int y, mo, d, h, mi, s;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 621355968000000000},
      {2000, 2, 29, 0, 0, 0, 630873792000000000},
      {2026, 12, 24, 8, 0, 0, 639336960000000000},
      {9999, 12, 31, 23, 59, 59, 3155378975990000000},
  };
  for (const Case& c : cases) {
    auto dt = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(dt) << c.y;
    EXPECT_EQ(dt->m_nTicks, c.ticks) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(dt->Year(), c.y);
    EXPECT_EQ(dt->Month(), c.mo);
    EXPECT_EQ(dt->Day(), c.d);
    EXPECT_EQ(dt->Hour(), c.h);
  }
}

TEST(DateTime, RejectsImpossibleParts) {
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
  EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
}

TEST(DateTime, CalendarRoundTripsAcrossYearAndLeapBoundaries) {
  auto dt = *DateTime::FromParts(2023, 12, 31, 23, 30);
  dt = dt.AddMinutes(45);
  EXPECT_EQ(dt.ToIso8601(), "2024-01-01T00:15:00");
  dt = DateTime::FromParts(2024, 2, 28, 12)->AddDays(1);
  EXPECT_EQ(dt.ToIso8601(), "2024-02-29T12:00:00");
  EXPECT_EQ(dt.DayOfYear(), 60);
  EXPECT_EQ(DateTime::FromParts(2026, 12, 24)->DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(DateTime::FromParts(2000, 12, 31)->DayOfYear(), 366);
}

TEST(DateTime, DateDataKeepsTicksAndKind) {
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
    const DateTime dt = DateTime::FromParts(2026, 12, 24, 8, 0, 0, 0, kind)->AddTicks(1234567);
    const DateTime back = DateTime::FromDateData(dt.ToDateData());
    EXPECT_EQ(back.m_nTicks, dt.m_nTicks);
    EXPECT_EQ(back.m_eKind, kind);
  }
  EXPECT_EQ(DateTime::FromDateData(0x8000000000000000ULL | 5).m_eKind, DateTimeKind::Local);
  // Local times from a daylight-saving overlap carry kind bits 3; still local.
  EXPECT_EQ(DateTime::FromDateData(0xC000000000000000ULL | 5).m_eKind, DateTimeKind::Local);
}

TEST(DateTime, ArithmeticSaturatesAtTheEnds) {
  const DateTime max = DateTime::FromTicks(DateTime::MaxTicks);
  EXPECT_EQ(max.AddDays(1).m_nTicks, DateTime::MaxTicks);
  EXPECT_EQ(DateTime::FromTicks(0).AddSeconds(-1).m_nTicks, 0);
  EXPECT_EQ(DateTime::FromTicks(-5).m_nTicks, 0);
}

TEST(DateTime, ParsesIso8601Forms) {
  struct Case {
    const char* text;
    const char* iso;  // nullptr when it must be refused
    DateTimeKind kind;
  };
  const Case cases[] = {
      {"2026-12-24T08:00:00", "2026-12-24T08:00:00", DateTimeKind::Unspecified},
      {"2026-12-24 08:00", "2026-12-24T08:00:00", DateTimeKind::Unspecified},
      {"2026-12-24", "2026-12-24T00:00:00", DateTimeKind::Unspecified},
      {"2026-12-24T08:00:00.5Z", "2026-12-24T08:00:00.5000000Z", DateTimeKind::Utc},
      {"2026-12-24T08:00:00+09:00", "2026-12-23T23:00:00", DateTimeKind::Local},  // local offset 0
      {"2026-02-30T00:00:00", nullptr, DateTimeKind::Unspecified},
      {"2026-12-24T8:00", nullptr, DateTimeKind::Unspecified},
      {"tomorrow", nullptr, DateTimeKind::Unspecified},
      {"2026-12-24T08:00:00junk", nullptr, DateTimeKind::Unspecified},
  };
  for (const Case& c : cases) {
    auto dt = DateTime::ParseIso8601(c.text);
    if (c.iso == nullptr) {
      EXPECT_FALSE(dt) << c.text;
      continue;
    }
    ASSERT_TRUE(dt) << c.text;
    EXPECT_EQ(dt->ToIso8601(), c.iso) << c.text;
    EXPECT_EQ(dt->m_eKind, c.kind) << c.text;
  }
}

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::UseSystemTime(); }
};

TEST_F(ClockTest, SetHoldsAndAdvanceMoves) {
  Clock::Set(*DateTime::FromParts(2026, 12, 24, 8, 0, 0));
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(Clock::Now().ToIso8601(), "2026-12-24T08:00:00");
  EXPECT_EQ(Clock::Now().m_eKind, DateTimeKind::Local);
  EXPECT_EQ(Clock::Now().ToIso8601(), "2026-12-24T08:00:00");  // a set clock stands still
  Clock::Advance(3600);
  EXPECT_EQ(Clock::Now().ToIso8601(), "2026-12-24T09:00:00");
  Clock::Advance(-86400);
  EXPECT_EQ(Clock::Now().ToIso8601(), "2026-12-23T09:00:00");
}

TEST_F(ClockTest, UtcNowUsesTheOffset) {
  Clock::Set(*DateTime::FromParts(2026, 12, 24, 8, 0, 0));
  Clock::SetUtcOffset(9 * DateTime::TicksPerHour);
  EXPECT_EQ(Clock::UtcNow().ToIso8601(), "2026-12-23T23:00:00Z");
  EXPECT_EQ(Clock::UtcNow().m_eKind, DateTimeKind::Utc);
}

TEST_F(ClockTest, SystemClockIsCloseToTheRealTime) {
  const DateTime a = Clock::Now();
  EXPECT_FALSE(Clock::IsSet());
  EXPECT_GE(a.Year(), 2024);
  EXPECT_EQ(a.m_eKind, DateTimeKind::Local);
  Clock::Advance(60);  // fixes the clock first, then moves it
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_NEAR(Clock::Now().SecondsSince(a), 60.0, 5.0);
}

}  // namespace
}  // namespace gw
