#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// .NET-style numeric formatting for the few patterns the game shows.
//   "D2"  -> at least two digits, zero padded ("07"; "-07" for -7)
//   "N0"  -> thousands separators, no decimals ("1,234,567")
//   "N2"  -> thousands separators, exactly two decimals ("1,234.50")
// Rounding is half away from zero, like .NET.
std::string FormatInteger(int64_t value, std::string_view format);
std::string FormatNumber(double value, std::string_view format);

// Whole decimal text of a 32-bit signed integer: optional sign, digits only, in range.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace gw
