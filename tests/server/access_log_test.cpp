/*
 * Checks that request text stays on one access-log line: EscapeForLog rewrites risky bytes as
 * \xNN, and LoggedPath drops the query.
 */
#include "server/access_log.h"

#include <gtest/gtest.h>

namespace gw::server {
namespace {

TEST(EscapeForLog, LeavesNoWayToForgeALineOrAField) {
  EXPECT_EQ(EscapeForLog("/gravewick/updateRank.php"), "/gravewick/updateRank.php");
  EXPECT_EQ(EscapeForLog("a\r\nstatus=200"), "a\\x0d\\x0astatus=200");
  EXPECT_EQ(EscapeForLog("\x1b[31m"), "\\x1b[31m");
  // The backslash is escaped too, so a literal \x0a in the input cannot pass for an escaped
  // newline.
  EXPECT_EQ(EscapeForLog("q\"b\\"), "q\\x22b\\x5c");
  EXPECT_EQ(EscapeForLog("\xEC\xA2\x80"), "\\xec\\xa2\\x80");
}

TEST(LoggedPath, NeverCarriesTheQueryNorAnEncodedOne) {
  // An encoded question mark, %3F or %3f, cuts the path like a real one but leaves "%3F..."
  // behind; other escapes stay undecoded, even a truncated %3.
  const std::pair<std::string, std::string> cases[] = {
      {"/gravewick/updateRank.php?id=secret&score=1", "/gravewick/updateRank.php"},
      {"/gravewick/updateRank.php%3Fid=secret&score=1", "/gravewick/updateRank.php%3F..."},
      {"/gravewick/updateRank.php%3fid=secret", "/gravewick/updateRank.php%3F..."},
      {"/gravewick/%75pdateRank.php%3Fid=secret?id=other", "/gravewick/%75pdateRank.php%3F..."},
      {"/gravewick/bad%0Apath%3", "/gravewick/bad%0Apath%3"},
      {"/healthz", "/healthz"},
  };
  for (const auto& [target, logged] : cases) EXPECT_EQ(LoggedPath(target), logged) << target;
}

}  // namespace
}  // namespace gw::server
