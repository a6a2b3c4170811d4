#pragma once
// The device identifier is the player's only credential. It is never stored, shown
// or logged as it is: the stores key players by a hash, the logs carry a short
// hash of their own.
#include <string>
#include <string_view>

namespace gw::server {

std::string PlayerKey(std::string_view strDeviceId);  // 64 hex digits
std::string LogHash(std::string_view strDeviceId);    // 12 hex digits

}  // namespace gw::server
