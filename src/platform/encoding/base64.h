#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Standard Base64 (RFC 4648 alphabet, '=' padding) of raw bytes.
std::string Base64Encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of 4, padding only at the end, and the
// unused bits of the last symbol zero. Anything else is nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace gw
