#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Which clock a date-time was read from, as the save file keeps it.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A .NET-compatible date-time: 100 ns ticks since 0001-01-01 00:00:00 plus a kind.
// The kind is kept as the raw 2-bit value so that a save written with kind 3
// (an ambiguous local hour) reads back and writes out unchanged.
struct DateTime {
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

  int64_t Ticks = 0;
  uint8_t Kind = 0;  // 0 unspecified, 1 UTC, 2 local, 3 local (ambiguous hour)

  static DateTime MinValue() { return {}; }
  // Ticks of y-m-d h:mi:s; nullopt when the fields are out of range.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  // The 64-bit form the binary formatter stores: ticks in the low 62 bits, kind in the top 2.
  static DateTime FromBinary(uint64_t raw);
  uint64_t ToBinary() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int64_t SubSecondTicks() const { return Ticks % TicksPerSecond; }

  // A copy moved by whole seconds (clamped to the representable range).
  DateTime AddSeconds(double seconds) const;

  bool operator==(const DateTime&) const = default;
};

// Ticks comparisons ignore the kind, as .NET does.
inline bool EarlierThan(const DateTime& a, const DateTime& b) { return a.Ticks < b.Ticks; }

// "2026-12-24T08:00:00" (seven fraction digits only when there is a fraction),
// with "Z" appended for UTC.
std::string ToIsoString(const DateTime& t);

// Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS" with an optional fraction of up to 7 digits
// and an optional trailing "Z" (UTC). Without "Z" the kind is `kind`.
std::optional<DateTime> ParseIsoDateTime(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

// .NET-style custom formatting for the patterns the game shows: yyyy, MM, dd, HH, mm, ss,
// and literal characters in between ("yyyy/MM/dd", "HH:mm:ss").
std::string FormatDateTime(const DateTime& t, std::string_view pattern);

const char* DateTimeKindName(uint8_t kind);

}  // namespace gw
