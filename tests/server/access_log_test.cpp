#include "server/access_log.h"

#include <gtest/gtest.h>

namespace gw::server {
namespace {

TEST(EscapeForLog, LeavesNoWayToForgeALineOrAField) {
  EXPECT_EQ(EscapeForLog("/gravewick/updateRank.php"), "/gravewick/updateRank.php");
  EXPECT_EQ(EscapeForLog("a\r\nstatus=200"), "a\\x0d\\x0astatus=200");
  EXPECT_EQ(EscapeForLog("\x1b[31m"), "\\x1b[31m");
  EXPECT_EQ(EscapeForLog("q\"b\\"), "q\\x22b\\x5c");
  EXPECT_EQ(EscapeForLog("\xEC\xA2\x80"), "\\xec\\xa2\\x80");
}

}  // namespace
}  // namespace gw::server
