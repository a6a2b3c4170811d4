#pragma once

#include <cstdint>

namespace gw {

class Account;

// Stores the location code of the device language (data/location_code.h) in the account;
// an unlisted number leaves the stored code as it was. True when a code was stored.
bool ApplyLocationCode(Account& account, int32_t nDeviceLanguage);

}  // namespace gw
