/*
 * Maps a language number to its code by position in a fixed table, so inserting or reordering
 * entries changes the code of other numbers.
 */
#include "data/location_code.h"

#include <array>

namespace gw {

std::optional<std::string> LocationCode(int32_t nDeviceLanguage) {
  static const std::array<const char*, 41> kCodes = {
      "africa", "Arab", "Basque", "by", "bg", "Catalan", "cn", "cz", "da", "nl", "us", "et", "fo", "fi",
      "fr",     "de",   "el",     "he", "hu", "is",      "id", "it", "jp", "kr", "lv", "lt", "no", "pl",
      "pt",     "ro",   "ru",     "sh", "sk", "si",      "es", "sv", "th", "tr", "uk", "vi", "Unknown"};
  // Negative numbers are refused before the cast to size_t. The last valid number is 40, and 41
  // gives nullopt.
  if (nDeviceLanguage < 0 || nDeviceLanguage >= static_cast<int32_t>(kCodes.size())) return std::nullopt;
  return std::string(kCodes[static_cast<size_t>(nDeviceLanguage)]);
}

}  // namespace gw
