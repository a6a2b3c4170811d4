/*
 * Checks how LocationCode turns a device language number into a code, and that ApplyLocationCode
 * stores that code in an account and returns whether there was one.
 */
#include <gtest/gtest.h>

#include "account/account.h"
#include "account/account_location.h"
#include "data/location_code.h"

namespace gw {
namespace {

TEST(LocationCode, MapsDeviceLanguagesAndKeepsTheOldCodeForUnlistedOnes) {
  const struct {
    int32_t language;
    const char* code;  // nullptr: none
  } cases[] = {{0, "africa"}, {1, "Arab"}, {10, "us"}, {22, "jp"}, {23, "kr"}, {31, "sh"}, {33, "si"},
               {38, "uk"},    {39, "vi"},  {40, "Unknown"}, {41, nullptr}, {42, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    const auto code = LocationCode(c.language);
    if (c.code) {
      EXPECT_EQ(code, c.code) << c.language;
    } else {
      EXPECT_FALSE(code) << c.language;
    }
    Account a;
    // Language 41 has no code, so "kr" must survive; 23 maps to "kr" itself, leaving only the
    // return value to tell.
    a.SetLocation("kr");
    EXPECT_EQ(ApplyLocationCode(a, c.language), c.code != nullptr);
    EXPECT_EQ(a.GetLocation(), c.code ? c.code : "kr") << c.language;
  }
}

}  // namespace
}  // namespace gw
