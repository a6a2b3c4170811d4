/*
 * Checks that each link mode puts its own kind of HTTP client in place, and that server text is
 * escaped to fit on one log line.
 */
#include "net/server_link.h"

#include <gtest/gtest.h>

#include "platform/http/curl_http_client.h"
#include "platform/http/http_service.h"

namespace gw {
namespace {

// The modes are installed one after another without a reset, so each step also proves that the
// previous client was replaced. Only the fake mode returns a pointer, valid while that client
// stays installed.
TEST(ServerLink, EachModeInstallsItsClient) {
  BuildSettings settings;
  settings.strServerBaseUrl = "http://srv:1/";

  settings.eServerLink = ServerLinkMode::e_LIVE;
  EXPECT_EQ(InstallServerLink(settings), nullptr);
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(&GetHttpClient()), nullptr);
  EXPECT_EQ(RequestPrefix(), "http://srv:1/gravewick/");

  settings.eServerLink = ServerLinkMode::e_FAKE;
  RecordingHttpClient* fake = InstallServerLink(settings);
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(GetRecordingHttpClient(), fake);

  settings.eServerLink = ServerLinkMode::e_OFF;
  EXPECT_EQ(InstallServerLink(settings), nullptr);
  EXPECT_NE(dynamic_cast<OfflineHttpClient*>(&GetHttpClient()), nullptr);
  EXPECT_EQ(GetRecordingHttpClient(), nullptr);

  // Client and settings are shared by the whole process, so both go back to their defaults for
  // later tests.
  SetHttpClient(nullptr);
  SetCurrentBuildSettings(BuildSettings{});
}

TEST(ServerLink, ServerTextIsOneSafeLogLine) {
  struct Case {
    const char* szText;
    const char* szLogged;
  };
  // Backslashes are doubled, so a literal "\n" in the text differs from an escaped newline. Other
  // control bytes become \x and two hex digits, as 0x1b becomes \x1B.
  const Case cases[] = {
      {"1001|1!a!1!0!1!1!1\n2!b!1!0!1!1!1\n", "1001|1!a!1!0!1!1!1\\n2!b!1!0!1!1!1\\n"},
      {"0|ok\r\n[error] forged line", "0|ok\\r\\n[error] forged line"},
      {"a\\b\tc\x1b[31m\x7f", "a\\\\b\\tc\\x1B[31m\\x7F"},
      {"\xEC\xA2\x80", "\xEC\xA2\x80"},  // UTF-8 stays readable
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForLog(c.szText), c.szLogged);
}

}  // namespace
}  // namespace gw
