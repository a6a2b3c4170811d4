/*
 * Looks the code up before touching the account, then stores it through SetLocation, which encodes
 * it.
 */
#include "account/account_location.h"

#include "account/account.h"
#include "data/location_code.h"

namespace gw {

bool ApplyLocationCode(Account& account, int32_t nDeviceLanguage) {
  const auto code = LocationCode(nDeviceLanguage);
  if (!code) return false;
  account.SetLocation(*code);
  return true;
}

}  // namespace gw
