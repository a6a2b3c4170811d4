/*
 * Converts between a tick count and calendar parts, and reads and writes ISO 8601 text. Dates go
 * through a day number: DaysFromCivil builds it from year, month and day, and CivilFromDays takes
 * it apart again. The time of day is plain division and remainder on the ticks. Results stay
 * between 0 and MaxTicks in two ways: FromTicks and the Add methods stop at the ends, while
 * FromParts and ParseIso8601 return nothing.
 */
#include "platform/clock/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gw {

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Days before each month in a common year. The month indexes this table directly, so it must
  // already be 1..12, as FromParts ensures.
  static constexpr int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::int64_t py = y - 1;
  // For 2000-03-01 the 1999 full years give 729635 + 499 - 19 + 4 = 730119 days, March adds 59,
  // and the leap day below makes it 730179.
  std::int64_t days = py * 365 + py / 4 - py / 100 + py / 400 + kCumulative[m - 1] + (d - 1);
  if (m > 2 && DateTime::IsLeapYear(y)) ++days;
  return days;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
  // 400-year cycles of 146097 days, then centuries, 4-year groups and years.
  std::int64_t n = days;
  const std::int64_t y400 = n / 146097;
  n -= y400 * 146097;
  std::int64_t y100 = n / 36524;
  // The last day of a 400-year cycle is n = 146096, and 146096 / 36524 is 4. It still belongs to
  // the fourth century, index 3.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  const std::int64_t y4 = n / 1461;
  n -= y4 * 1461;
  std::int64_t y1 = n / 365;
  // The same correction for the last day of a leap year: day 1460 of a four-year group divides to
  // 4 but belongs to the year with index 3.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  int month = 1;
  // n counts from 0 within the year, so it is compared with >= and gets its 1 back in the result.
  while (month < 12 && n >= DateTime::DaysInMonth(year, month)) {
    n -= DateTime::DaysInMonth(year, month);
    ++month;
  }
  return {year, month, static_cast<int>(n) + 1};
}

bool ParseDigits(std::string_view s, size_t pos, size_t count, int& out) {
  // Checking the length here lets the parser ask for digits before knowing how long the text is.
  // The output is written only when all the digits were read.
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A bad month has 0 days, so no day can pass a check against it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond, DateTimeKind kind) {
  // A second of 60 is refused, so a time written with a leap second does not parse.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const std::int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour +
                             minute * TicksPerMinute + second * TicksPerSecond +
                             millisecond * TicksPerMillisecond;
  return DateTime{ticks, kind};
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  return DateTime{std::clamp<std::int64_t>(ticks, 0, MaxTicks), kind};
}

std::uint64_t DateTime::ToDateData() const {
  // MaxTicks is about 3.16e18 and 2^62 about 4.61e18, so valid ticks never reach the two kind
  // bits.
  return static_cast<std::uint64_t>(m_nTicks) | (static_cast<std::uint64_t>(m_eKind) << 62);
}

DateTime DateTime::FromDateData(std::uint64_t data) {
  const auto kindBits = static_cast<std::uint8_t>(data >> 62);
  // Kind 3 is how .NET marks a local time that fell in a daylight-saving overlap.
  const DateTimeKind kind = kindBits >= 2 ? DateTimeKind::Local : static_cast<DateTimeKind>(kindBits);
  // 62 bits can hold more than MaxTicks, so the masked value still goes through the clamp in
  // FromTicks.
  return FromTicks(static_cast<std::int64_t>(data & 0x3FFFFFFFFFFFFFFFULL), kind);
}

int DateTime::Year() const { return CivilFromDays(m_nTicks / TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(m_nTicks / TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(m_nTicks / TicksPerDay).day; }
// Integer division drops the smaller units and the remainder drops the larger ones; the next three
// work the same way.
int DateTime::Hour() const { return static_cast<int>(m_nTicks / TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(m_nTicks / TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(m_nTicks / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(m_nTicks / TicksPerMillisecond % 1000); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((m_nTicks / TicksPerDay + 1) % 7); }

int DateTime::DayOfYear() const {
  const Civil c = CivilFromDays(m_nTicks / TicksPerDay);
  // Both day numbers count from 0001-01-01, so their difference is 0 on 1 January and the result
  // starts at 1.
  return static_cast<int>(m_nTicks / TicksPerDay - DaysFromCivil(c.year, 1, 1)) + 1;
}

// Ticks start at a midnight, so removing the remainder of a day leaves midnight of the same day.
DateTime DateTime::Date() const { return DateTime{m_nTicks - m_nTicks % TicksPerDay, m_eKind}; }

// The upper test subtracts from MaxTicks instead of adding to the ticks, because the sum itself
// could overflow before it was compared.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Saturate instead of wrapping: a far-off date stays the last valid one.
  if (ticks > 0 && m_nTicks > MaxTicks - ticks) return DateTime{MaxTicks, m_eKind};
  if (ticks < 0 && m_nTicks < -ticks) return DateTime{0, m_eKind};
  return DateTime{m_nTicks + ticks, m_eKind};
}

DateTime DateTime::AddSeconds(double seconds) const {
  // NaN would pass both range tests below and reach the integer cast, so it is turned away first.
  if (std::isnan(seconds)) return *this;
  const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
  // The limits are tested as doubles, before the cast, since casting a value too large for 64 bits
  // is undefined. Infinity also ends here or on the next line.
  if (ticks >= static_cast<double>(MaxTicks)) return DateTime{MaxTicks, m_eKind};
  if (ticks <= -static_cast<double>(MaxTicks)) return DateTime{0, m_eKind};
  return AddTicks(static_cast<std::int64_t>(ticks));
}

double DateTime::SecondsSince(const DateTime& other) const {
  // Subtracting as integers first keeps the difference exact; a double cannot hold a present-day
  // tick count to the tick.
  return static_cast<double>(m_nTicks - other.m_nTicks) / static_cast<double>(TicksPerSecond);
}

std::string DateTime::ToIso8601() const {
  const Civil c = CivilFromDays(m_nTicks / TicksPerDay);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                Second());
  std::string out = buf;
  const std::int64_t fraction = m_nTicks % TicksPerSecond;
  if (fraction != 0) {
    // Leading zeros matter: 500 ticks must print as .0000500, while half a second prints as
    // .5000000.
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
    out += buf;
  }
  if (m_eKind == DateTimeKind::Utc) out += 'Z';
  return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s, std::int64_t localOffsetTicks) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test stands ahead of s[4] and s[7], so text shorter than a full date is rejected
  // before those characters are read.
  if (!ParseDigits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !ParseDigits(s, 5, 2, month) ||
      s[7] != '-' || !ParseDigits(s, 8, 2, day)) {
    return std::nullopt;
  }
  size_t pos = 10;
  std::int64_t fraction = 0;
  if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
    // Hour and minute are required together; a date followed by an hour alone is refused.
    if (!ParseDigits(s, pos + 1, 2, hour) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
        !ParseDigits(s, pos + 4, 2, minute)) {
      return std::nullopt;
    }
    pos += 6;
    if (pos < s.size() && s[pos] == ':') {
      if (!ParseDigits(s, pos + 1, 2, second)) return std::nullopt;
      pos += 3;
      if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        int digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
          // Digits past the seventh are finer than a tick. They are read and dropped, not rounded.
          if (digits < 7) fraction = fraction * 10 + (s[pos] - '0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Pads a short fraction to ticks: ".5" reads as 5 and six more factors of ten make it
        // 5,000,000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int64_t shift = 0;
  if (pos < s.size()) {
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
      kind = DateTimeKind::Utc;
    } else if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && s[pos + 3] == ':') {
      int oh = 0, om = 0;
      if (!ParseDigits(s, pos + 1, 2, oh) || !ParseDigits(s, pos + 4, 2, om) || oh > 23 || om > 59) {
        return std::nullopt;
      }
      // With a local offset of +02:00, the text 12:00+05:00 shifts by 2 - 5 = -3 hours and becomes
      // 09:00 local.
      const std::int64_t offset = (oh * TicksPerHour + om * TicksPerMinute) * (s[pos] == '-' ? -1 : 1);
      // An explicit offset names an instant; show it in local time.
      shift = localOffsetTicks - offset;
      kind = DateTimeKind::Local;
    } else {
      // Anything left over that is neither a final Z nor a complete offset makes the whole text
      // invalid.
      return std::nullopt;
    }
  }
  // Milliseconds are passed as 0 because the fraction is added below in full ticks.
  auto dt = FromParts(year, month, day, hour, minute, second, 0, kind);
  if (!dt) return std::nullopt;
  const std::int64_t ticks = dt->m_nTicks + fraction + shift;
  // An offset can push a date near either end out of range; that is refused here, where AddTicks
  // would saturate.
  if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
  dt->m_nTicks = ticks;
  return dt;
}

}  // namespace gw
