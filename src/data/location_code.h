#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gw {

// The short location code of a device language number ("us" for 10, "kr" for 23, and
// "Unknown" for 40, which the platform uses for simplified Chinese). Numbers the table
// does not list (traditional Chinese, anything newer) have no code.
std::optional<std::string> LocationCode(int32_t nDeviceLanguage);

}  // namespace gw
