/*
 * Turns numbers into text from a short format, a letter with optional digits, and reads 32-bit
 * integers strictly. The digits mean a minimum width in FormatInteger but a count of decimals in
 * FormatNumber, which takes over when the letter is N. Nothing here depends on the digit grouping
 * of the system's locale.
 */
#include "platform/encoding/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gw {
namespace {

int Precision(std::string_view format, int fallback) {
  if (format.size() < 2) return fallback;
  int p = 0;
  for (const char c : format.substr(1)) {
    // One bad character discards the whole count, so "N2x" gives the fallback.
    if (c < '0' || c > '9') return fallback;
    p = p * 10 + (c - '0');
    if (p > 30) return 30;
  }
  return p;
}

std::string GroupThousands(std::string digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes wherever a multiple of three digits remains: "1234567" gets one before the 2
    // and one before the 5. The input must carry no sign.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string FormatInteger(int64_t value, std::string_view format) {
  const char kind = format.empty() ? 'D' : format[0];
  if (kind == 'N' || kind == 'n') return FormatNumber(static_cast<double>(value), format);
  const int width = Precision(format, 0);
  const bool negative = value < 0;
  // Magnitude without overflow for INT64_MIN.
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // The width covers digits only, so -5 with "D3" gives "-005".
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string FormatNumber(double value, std::string_view format) {
  const int decimals = Precision(format, 2);
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(std::fabs(value) * scale) / scale;  // half away from zero
  // Large enough for the longest result: 309 digits, a point and the 30 decimals that Precision
  // allows.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string text = buf;
  const size_t dot = text.find('.');
  std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
  const std::string frac = dot == std::string::npos ? "" : text.substr(dot);
  // Tested after rounding, so -0.001 with "N2" gives "0.00" without a minus sign.
  const bool negative = value < 0 && rounded != 0;
  return (negative ? "-" : "") + GroupThousands(whole) + frac;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  if (text[0] == '+' || text[0] == '-') start = 1;
  if (start == text.size()) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  int64_t v = 0;
  for (size_t i = start; i < text.size(); ++i) {
    v = v * 10 + (text[i] - '0');
    // Stops long digit strings before v can overflow. The exact range is tested after the sign is
    // applied, because -2147483648 is valid while 2147483648 is not.
    if (v > int64_t{1} << 32) return std::nullopt;
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

}  // namespace gw
