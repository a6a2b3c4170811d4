/*
 * Converts a tick count to and from calendar fields, a packed 64-bit value and text. Ticks are the
 * only stored time: the accessors and formatters work out the date from them through
 * CivilFromDays, and FromCivil goes the other way through DaysFromCivil. Both helpers count days
 * from 1970, so kDaysTo1970 shifts between that and the year 1 start of the ticks. The kind is
 * carried along as a label and never moves the time, so no time zone conversion happens here.
 */
#include "platform/encoding/date_time.h"

#include <cmath>
#include <cstdio>

namespace gw {
namespace {

constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 .. 1970-01-01
// MaxTicks is below 2^62, so the mask loses nothing from a time in range.
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // therefore belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Gives the day within the March-based year: 1 March is 0 and 1 January is 306. For later months
  // the -3 works through unsigned wraparound.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01, which
  // makes 1970-01-01 come out as 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that the division by 365 lands on the right year of
  // the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Turns the March-based month back: 0 is March and 10 is January, which also needs the year
  // raised by one below.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The month must be 1 to 12, as it indexes the table. 1900 has 28 days in February and 2000 has
// 29.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

Civil DateOf(const DateTime& t) { return CivilFromDays(t.Ticks / DateTime::TicksPerDay - kDaysTo1970); }

int64_t SecondOfDay(const DateTime& t) { return (t.Ticks % DateTime::TicksPerDay) / DateTime::TicksPerSecond; }

// Needs exactly count digits. On failure both pos and out keep their old values.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  out = v;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
  // The month is checked before DaysInMonth is called, and the short circuit keeps a bad month
  // from reaching its table.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  // For 1970-01-01 this is 0 + 719162 days, or 621355968000000000 ticks.
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  DateTime t;
  t.Ticks = days * TicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * TicksPerSecond;
  t.Kind = static_cast<uint8_t>(kind);
  return t;
}

DateTime DateTime::FromBinary(uint64_t raw) {
  DateTime t;
  t.Ticks = static_cast<int64_t>(raw & kTickMask);
  t.Kind = static_cast<uint8_t>(raw >> 62);
  return t;
}

uint64_t DateTime::ToBinary() const {
  return (static_cast<uint64_t>(Ticks) & kTickMask) | (static_cast<uint64_t>(Kind & 3) << 62);
}

int DateTime::Year() const { return DateOf(*this).year; }
int DateTime::Month() const { return DateOf(*this).month; }
int DateTime::Day() const { return DateOf(*this).day; }
int DateTime::Hour() const { return static_cast<int>(SecondOfDay(*this) / 3600); }
int DateTime::Minute() const { return static_cast<int>(SecondOfDay(*this) / 60 % 60); }
int DateTime::Second() const { return static_cast<int>(SecondOfDay(*this) % 60); }

DateTime DateTime::AddSeconds(double seconds) const {
  DateTime t = *this;
  const double moved = static_cast<double>(Ticks) + std::round(seconds * TicksPerSecond);
  // Written as a negation so that NaN also ends at 0. Both limits are tested before the cast,
  // because converting an out-of-range double to an integer is undefined.
  if (!(moved >= 0)) {
    t.Ticks = 0;
  } else if (moved >= static_cast<double>(MaxTicks)) {
    t.Ticks = MaxTicks;
  } else {
    t.Ticks = static_cast<int64_t>(moved);
  }
  return t;
}

std::string ToIsoString(const DateTime& t) {
  const Civil c = DateOf(t);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, t.Hour(), t.Minute(),
                t.Second());
  std::string out = buf;
  if (const int64_t frac = t.SubSecondTicks(); frac != 0) {
    // Seven digits with leading zeros keep the place value: 5000 ticks print as ".0005000".
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
    out += buf;
  }
  // Only UTC leaves a mark in the text; for other kinds the reader has to supply the kind to
  // ParseIsoDateTime.
  if (t.Kind == static_cast<uint8_t>(DateTimeKind::Utc)) out += 'Z';
  return out;
}

std::optional<DateTime> ParseIsoDateTime(std::string_view text, DateTimeKind kind) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d)) {
    return std::nullopt;
  }
  int64_t frac = 0;
  // A space is accepted in place of 'T'. With neither, the time stays at midnight.
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    ++pos;
    if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) {
      return std::nullopt;
    }
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      size_t digits = 0;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // An eighth digit would be finer than one tick, so it is refused rather than rounded.
        if (++digits > 7) return std::nullopt;
        frac = frac * 10 + (text[pos] - '0');
        ++pos;
      }
      if (digits == 0) return std::nullopt;
      // Scales a short fraction up to ticks: ".5" is read as 5 and becomes 5000000.
      for (; digits < 7; ++digits) frac *= 10;
    }
  }
  // The mark overrides the caller's kind, and it may also follow a date without a time.
  if (pos < text.size() && text[pos] == 'Z') {
    kind = DateTimeKind::Utc;
    ++pos;
  }
  // Anything left over fails the parse, including an offset such as "+02:00".
  if (pos != text.size()) return std::nullopt;
  auto t = DateTime::FromCivil(y, mo, d, h, mi, s, kind);
  // The fraction is less than one second, so adding it cannot disturb the fields just checked.
  if (t) t->Ticks += frac;
  return t;
}

std::string FormatDateTime(const DateTime& t, std::string_view pattern) {
  const Civil c = DateOf(t);
  std::string out;
  char buf[16];
  size_t i = 0;
  // Near the end substr returns a shorter piece, which simply does not match.
  auto starts = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
  while (i < pattern.size()) {
    if (starts("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", c.year);
      i += 4;
    } else if (starts("MM")) {
      std::snprintf(buf, sizeof buf, "%02d", c.month);
      i += 2;
    } else if (starts("dd")) {
      std::snprintf(buf, sizeof buf, "%02d", c.day);
      i += 2;
    } else if (starts("HH")) {
      std::snprintf(buf, sizeof buf, "%02d", t.Hour());
      i += 2;
    } else if (starts("mm")) {
      std::snprintf(buf, sizeof buf, "%02d", t.Minute());
      i += 2;
    } else if (starts("ss")) {
      std::snprintf(buf, sizeof buf, "%02d", t.Second());
      i += 2;
    } else {
      // Whatever is not a full token is copied one character at a time, so a single "M" stays as
      // it is. Case matters: "MM" is the month and "mm" the minute.
      buf[0] = pattern[i];
      buf[1] = '\0';
      ++i;
    }
    out += buf;
  }
  return out;
}

const char* DateTimeKindName(uint8_t kind) {
  switch (kind) {
    case 0: return "Unspecified";
    case 1: return "Utc";
    case 2: return "Local";
    // Takes in 3, which DateTimeKind does not name, and any larger value.
    default: return "LocalAmbiguous";
  }
}

}  // namespace gw
