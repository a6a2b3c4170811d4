/*
 * Checks that registered functions run in name order, and once each however often RunAll is
 * called.
 */
#include "platform/driver/registrations.h"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

std::string g_order;

// b is registered before a, so the expected "ab" can come only from sorting by name.
const bool kB = Registrations::Add("zz_test_b", [] { g_order += "b"; });
const bool kA = Registrations::Add("zz_test_a", [] { g_order += "a"; });

TEST(Registrations, RunOnceInNameOrder) {
  ASSERT_TRUE(kA && kB);
  Registrations::RunAll();
  Registrations::RunAll();
  EXPECT_EQ(g_order, "ab");
  bool late = false;
  // A static can be used in the lambda without being captured.
  static bool* flag = &late;
  Registrations::Add("zz_test_c", [] { *flag = true; });
  Registrations::RunAll();  // a late registration still runs, once
  EXPECT_TRUE(late);
  EXPECT_EQ(g_order, "ab");
}

}  // namespace
}  // namespace gw
