#pragma once

#include <string>
#include <string_view>

namespace gw {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, <= U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Number of code points of valid UTF-8 text (bytes that start no code point are not counted).
size_t Utf8Length(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD, as lenient decoders do.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace gw
