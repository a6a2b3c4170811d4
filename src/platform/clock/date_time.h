#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// The kind a date-time carries, with the numbers .NET uses in its binary form.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date-time as .NET keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00
// of the proleptic Gregorian calendar, plus a kind. The save file stores exactly this.
struct DateTime {
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks of 1970-01-01 00:00:00, the Unix epoch.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  std::int64_t m_nTicks = 0;
  DateTimeKind m_eKind = DateTimeKind::Unspecified;

  // Builds a date-time from calendar parts; none when a part is out of range.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  // Ticks clamped into the valid range.
  static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fffffff]]" with an optional "Z" (UTC) or
  // "+HH:MM"/"-HH:MM" offset (converted to the given local offset). A space may stand for "T".
  static std::optional<DateTime> ParseIso8601(std::string_view text, std::int64_t localOffsetTicks = 0);

  // The 64-bit form of the binary formatter: ticks in the low 62 bits, kind in the top two.
  std::uint64_t ToDateData() const;
  static DateTime FromDateData(std::uint64_t data);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 Sunday … 6 Saturday
  int DayOfYear() const;  // 1 …
  DateTime Date() const;  // midnight of the same day, same kind

  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  // Seconds from other to this (this - other).
  double SecondsSince(const DateTime& other) const;

  // "YYYY-MM-DDTHH:MM:SS" plus ".fffffff" when there is a fraction; "Z" for UTC.
  std::string ToIso8601() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  // Comparison by instant only, as .NET does (the kind is not compared).
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.m_nTicks == b.m_nTicks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.m_nTicks <=> b.m_nTicks; }
};

}  // namespace gw
